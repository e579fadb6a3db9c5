// What the Pinboard page lists of the board's setup pages: the top-level menus, the tree of items
// and submenus of each menu, and the setup item that a pinned entry names.
//
// The pages of every formset take part: the board's own, and those of the other drivers, whose
// top pages are menus beside the board's. A submenu is listed with the items of its target page
// below it, unless the target is missing, is a form that the tree never enters, or is already
// being expanded above it (two forms that link to each other).
#pragma once

#include <vector>

#include "forms/model/setup_page.h"
#include "frontend/pages/pinboard_list.h"

namespace qx {

struct PINBOARD_MENU {
  PageKey page = kNoPageKey;
  EFI_FORM_ID formId = 0;
};

struct PINBOARD_ITEM {
  SETUP_CONTROL* control = nullptr;
  uint8_t depth = 0;      // 0 for the items of the menu's own page.
  bool expanded = false;  // A submenu whose target's items follow at depth + 1.
};

// In page order.
std::vector<PINBOARD_MENU> ListPinboardMenus();

// The items of the page and of the submenus that it expands, depth first.
std::vector<PINBOARD_ITEM> BuildPinboardTree(const SETUP_PAGE& page);

// The board's page of that form; null when there is none.
SETUP_PAGE* FindPinboardPage(EFI_FORM_ID formId);

// The entry that names the control: its ordinal and instance, and its page's form id.
PIN_ENTRY PinEntryOf(const SETUP_CONTROL& control);

// The control that the entry names, when it exists and is not a template; else null. Such an
// entry is not shown, but stays in the list. The entry names its page by form id alone: of pages
// of several formsets that share the id, the first in page order that has the control is taken.
SETUP_CONTROL* FindPinnedControl(const PIN_ENTRY& entry);

// The text that a tree item or favourite shows: its prompt without leading and trailing blanks.
std::u16string PinboardItemText(const SETUP_CONTROL& control);

}  // namespace qx
