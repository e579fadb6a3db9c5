// A list of role PopupList that is not the list popup's own: its record fills the rows and takes
// the choice. Such a list stands on a page or popup that the main loop runs (the "Boot Menu"), so
// Esc on it shows the current page again.
#pragma once

#include <string>
#include <vector>

#include "frontend/ui_node.h"

namespace qx {

// The index that asks the callback to fill the rows.
inline constexpr int64_t kFillListRows = -1;

// The callback is the record's value callback: it is called with kFillListRows to fill `rows`,
// and with the index of a chosen row otherwise.
struct LIST_SOURCE_RECORD : UI_ITEM_DATA {
  std::vector<std::u16string> rows;
};

// Null for the list popup's own list, whose record has no value callback.
inline LIST_SOURCE_RECORD* ListSourceOf(const UI_NODE_BINDING& binding) {
  if (!binding.item || !binding.item->valueCallback) return nullptr;
  return binding.ItemAs<LIST_SOURCE_RECORD>();
}

}  // namespace qx
