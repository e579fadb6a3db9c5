// Keeps the firmware off the drives whose port or controller the user has turned off.
#pragma once

#include "runtime/device_path.h"
#include "uefi/board/setup_variables.h"

namespace qx {

bool IsDriveTurnedOff(const DevicePath& drive, const SETUP_DATA& setup);

// Installs a driver that claims such drives, so that no partition or file system is ever made of
// them. It must be there before drives are connected.
void InstallDriveFilter();

}  // namespace qx
