// Brings the security device's part of "Setup" up to date when defaults are loaded.
#pragma once

#include "uefi/base.h"

namespace qx {

// HOOK_DEFAULTS_APPLIED.
EFI_STATUS UpdatePcrBitmap();

}  // namespace qx
