// Members of the hooks around a boot that call the board's platform modules, and the counter of
// saved changes.
#pragma once

#include "uefi/base.h"

namespace qx {

// HOOK_POLL_HOTKEYS.
EFI_STATUS LocatePollHelperProtocol();

// HOOK_EFI_IMAGE_STARTING and HOOK_EFI_IMAGE_RETURNED.
EFI_STATUS CallBootPlatformBefore();
EFI_STATUS CallBootPlatformAfter();

// HOOK_EFI_IMAGE_STARTING: when the board's support module asks for it, starts the Windows boot
// manager from each fixed disk that holds it.
EFI_STATUS StartWindowsBootManagerFromDisk();

// HOOK_BEFORE_SETUP_MENU.
EFI_STATUS CallWindowsBootOptionHelper();

// HOOK_CHANGES_SAVED: counts the saves in "SetUpdateCountVar".
EFI_STATUS SetUpdateCount();

}  // namespace qx
