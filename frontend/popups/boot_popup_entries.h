// The entries that the "Boot Order" and "BBS Menu" popups add to their lists: a push button node
// for each, kept apart from the popup's tree, which only unlinks them when it is freed.
#pragma once

#include <deque>
#include <memory>

#include "frontend/ui_node.h"

namespace qx {

// Appends a push button node with the role and record to the list, and keeps it in `nodes`.
void AddBootPopupEntry(std::deque<UI_NODE>& nodes, UI_NODE& list, UiNodeId id, UI_ROLE role,
                       std::unique_ptr<UI_ITEM_DATA> record);

// Takes every entry off the list, with its widgets, and frees the kept nodes.
void DropBootPopupEntries(std::deque<UI_NODE>& nodes, UI_NODE& list);

}  // namespace qx
