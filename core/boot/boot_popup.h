// The rows of the boot popup that F8 brings up, and the launch of the row that was picked. The
// front end draws the popup.
#pragma once

#include <string>
#include <vector>

#include "uefi/base.h"

namespace qx {

struct BOOT_POPUP_ITEM {
  std::u16string name;
  uint32_t menuIndex = 0;
};

extern std::vector<BOOT_POPUP_ITEM> gBootPopupItems;
extern uint16_t gBootPopupSelection;  // A boot menu index.

// Also loads the variable cache afresh, and gives that step's status.
EFI_STATUS LoadBootPopupItems();

// Boots the selection and then every other enabled item, unless setup was asked for. It returns
// only when none of them keeps the machine.
void LaunchBootPopupChoice();

}  // namespace qx
