// The "Boot Menu" that the boot-menu hot key opens in setup: the enabled boot menu items in a
// list, of which the chosen row boots at once. Esc or "Cancel" show the current page again.
// (The menu that F8 asks for at power-on is bring_up/boot_menu_popup.h.)
#pragma once

#include <array>
#include <cstddef>

#include "frontend/ui_node.h"

namespace qx {

// One byte per boot menu item: set for an item that the list leaves out.
inline constexpr size_t kMostBootMenuItems = 256;
using BootMenuSkipMap = std::array<uint8_t, kMostBootMenuItems>;

// The item that a row of the list stands for, stepping over the skipped items.
size_t BootMenuItemOfRow(const BootMenuSkipMap& skipped, size_t row);

// The F8 action: "The system cannot find any bootable devices." without items; otherwise the
// popup made afresh and shown without focus.
void OpenBootMenu();
void BuildBootMenuPopup();
UI_NODE* BootMenuPopupRoot();

// The list's callback: kFillListRows fills the rows with the names of the enabled items; any
// other index boots the item of that row.
void BootMenuLaunchCallback(UI_NODE_BINDING& binding, WidgetValue& index);

}  // namespace qx
