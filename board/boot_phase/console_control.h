// The board's Console Control protocol.
#pragma once

#include "uefi/base.h"

namespace qx {

// The driver draws its power-on screen as soon as this arrives, so the consoles must work by then.
EFI_STATUS InstallConsoleControl();

}  // namespace qx
