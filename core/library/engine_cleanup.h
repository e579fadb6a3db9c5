// Tears down the engine's setup state.
#pragma once

#include "uefi/base.h"

namespace qx {

// Safe at any time and more than once. Booting goes on without a variable cache afterwards.
// Returns `status`.
EFI_STATUS SetupEngineCleanup(EFI_STATUS status);

}  // namespace qx
