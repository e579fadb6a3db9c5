// Setup takes the first mode that is 1024 pixels wide and is laid out for 1024 x 768, but the
// emulator's display lists 1024 x 600 before that.
#pragma once

#include "uefi/graphics_output.h"

namespace qx {

// Makes the two modes trade their numbers. To be called before anyone has listed the modes.
void PutSetupModeFirst(EFI_GRAPHICS_OUTPUT_PROTOCOL& display);

}  // namespace qx
