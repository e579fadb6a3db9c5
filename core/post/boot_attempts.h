// One pass over the boot options: BootNext, BootOrder, and what the boot flow does when all fail.
#pragma once

#include <optional>

#include "uefi/base.h"

namespace qx {

// Returns when nothing has started. With a status, the special flow is to end with it; without
// one, setup is next. `statusSoFar` is that status when no option gets tried.
std::optional<EFI_STATUS> TryBootOptions(EFI_STATUS statusSoFar);

}  // namespace qx
