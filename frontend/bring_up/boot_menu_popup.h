// The boot menu that F8 asks for: a list popup of the boot options and "Enter Setup", over the
// backdrop, before setup's own pages.
#pragma once

#include "uefi/base.h"

namespace qx {

// Captures the screen, shows the menu, boots the chosen row, and restores the screen when nothing
// booted.
EFI_STATUS RunBootMenuPopup();

// Shows the menu and leaves the choice in gBootPopupSelection, or sets gSetupRequested for
// "Enter Setup". Esc leaves the first row chosen.
EFI_STATUS ShowBootMenuPopup();

}  // namespace qx
