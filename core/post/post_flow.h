// The way from the power-on screen to an operating system: the timeout, setup, the boot options.
#pragma once

#include "uefi/base.h"

namespace qx {

// Returns only in the special boot flow, or when it is called again while it runs: such a call
// enters setup and gives its status.
EFI_STATUS EFIAPI PostServicesRunBootFlow();

}  // namespace qx
