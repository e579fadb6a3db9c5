// The "BBS Menu" popup of the start page: one button for each boot menu item, which boots that
// item at once. Closing it asks "Save & Exit Setup" with the command that shows the start page.
#pragma once

#include "frontend/ui_node.h"

namespace qx {

// The record of an item button.
struct BBS_ITEM_DATA : UI_ITEM_DATA {
  uint16_t menuIndex = 0;
};

// Loads the boot menu items and makes a button for each. Built once with the standing trees.
void BuildBbsMenuPopup();
UI_NODE* BbsMenuPopupRoot();

// Over the current page, with no focus.
void ShowBbsMenuPopup();

void BbsMenuCloseButton(UI_NODE_BINDING& binding);

}  // namespace qx
