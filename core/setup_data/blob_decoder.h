// Turns the bytes of the setup-data blob into the model's records.
#pragma once

#include <optional>

#include "forms/model/setup_blob.h"

namespace qx {

// Nothing for a blob that is cut short, points outside itself or contradicts itself.
std::optional<SetupBlob> DecodeSetupData(ByteView bytes);

}  // namespace qx
