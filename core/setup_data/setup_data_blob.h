// The setup-data blob, which the forms compiler makes and the driver carries in its firmware file.
#pragma once

#include <optional>

#include "forms/model/setup_blob.h"

namespace qx {

// Nothing for a blob that is cut short, points outside itself or contradicts itself.
std::optional<SetupBlob> DecodeSetupData(ByteView bytes);

// Finds the blob and makes it the setup data. EFI_NOT_FOUND when the driver's file has none, and
// EFI_VOLUME_CORRUPTED when it is damaged.
EFI_STATUS LoadSetupData();

}  // namespace qx
