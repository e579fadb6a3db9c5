// The board's key-code reader, which takes its keys from the console.
#pragma once

#include "uefi/base.h"

namespace qx {

EFI_STATUS InstallKeyCodeReader();

}  // namespace qx
