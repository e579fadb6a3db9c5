// The monitor's description of itself (EDID), as its driver hands it over: the one thing the
// power-on screen reads from it is the size of the preferred timing.
#pragma once

#include <optional>

#include "runtime/bytes.h"
#include "runtime/imaging/pixels.h"

namespace qx {

// The first detailed timing's size, when the base block is whole and marks that timing as the
// preferred one and neither side is 0.
std::optional<PixelSize> PreferredResolution(ByteView edid);

}  // namespace qx
