// The "Boot Order" popup of the start page: the entries of the stored "BootOrder" as tiles that
// the user drags into a new order. Each tile carries the option number of its own entry, so the
// order that the popup reports is made of real option numbers. Closing it asks "Save & Exit
// Setup" with the command that stores that order.
#pragma once

#include <optional>
#include <vector>

#include "frontend/ui_node.h"

namespace qx {

// The record of a tile.
struct BOOT_ORDER_ITEM_DATA : UI_ITEM_DATA {
  uint16_t optionNumber = 0;
};

// The order that the user has made in the popup; none until a tile was moved. UI command 15
// stores it as "BootOrder".
extern std::optional<std::vector<uint16_t>> gBootOrderPopupOrder;

// Hands the order over and forgets it.
std::optional<std::vector<uint16_t>> TakeEditedBootOrder();

void BuildBootOrderPopup();
UI_NODE* BootOrderPopupRoot();

// Makes a tile for each entry of "BootOrder", in place of the tiles there were. EFI_NOT_FOUND
// without the variable, which leaves the list empty.
EFI_STATUS BuildBootOrderItems();

// The node id that picks a tile's icon, by the option's device class.
UiNodeId BootOrderItemNodeId(uint16_t optionNumber);

// Over the current page, with no focus.
void ShowBootOrderPopup();

void BootOrderCloseButton(UI_NODE_BINDING& binding);

}  // namespace qx
