// Turns the bytes of the setup-data blob into the model's records.
#pragma once

#include <optional>

#include "forms/model/setup_blob.h"

namespace qx {

// The header and every list that it locates. Nothing for a blob that is cut short, points outside
// itself or contradicts itself.
std::optional<SetupBlob> DecodeSetupDataHeader(ByteView bytes);

}  // namespace qx
