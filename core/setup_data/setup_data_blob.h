// The setup-data blob, which the forms compiler makes and the driver carries in its firmware file.
#pragma once

#include "uefi/base.h"

namespace qx {

// Finds the blob and makes it the setup data. EFI_NOT_FOUND when the driver's file has none, and
// EFI_VOLUME_CORRUPTED when it is damaged.
EFI_STATUS LoadSetupData();

}  // namespace qx
