// Booting a boot menu item from setup's screen. The screen is saved and the pointer paused first;
// when the loader returns, the mode, the screen, the pointer and the current page with its focus
// come back, so that setup can be used again. (The shell is the commands' LaunchShell.)
#pragma once

#include <cstddef>

#include "uefi/base.h"

namespace qx {

// Boots a boot menu item (gBootPopupSelection follows it), and returns the launch's status.
EFI_STATUS BootMenuItemNow(size_t item);

}  // namespace qx
