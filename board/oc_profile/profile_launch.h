// The tools page's "O.C. Profile": opens setup's USB file dialog, which saves and loads the board's
// settings as profile files through OcProfileCallback.
#pragma once

#include "uefi/base.h"

namespace qx {

// EFI_NOT_READY before setup has installed its board-services protocol.
EFI_STATUS LaunchOcProfile();

// The dialog's BOARD_FILE_CALLBACK: a save gives the current settings as a profile, a load checks
// a profile and puts its settings into setup's current values.
EFI_STATUS EFIAPI OcProfileCallback(void* request);

}  // namespace qx
