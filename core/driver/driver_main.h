// Everything that happens when the driver is loaded. The rest starts from the console's arrival
// and from the POST services protocol.
#pragma once

#include "uefi/system_table.h"

namespace qx {

// After an error the firmware unloads the image, so nothing of it stays installed or armed.
EFI_STATUS SetupDriverMain(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable);

}  // namespace qx
