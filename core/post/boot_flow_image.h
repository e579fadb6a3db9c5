// The boot flow in which another module has a picture shown.
#pragma once

#include "uefi/base.h"

namespace qx {

EFI_STATUS ShowBootFlowImage();

}  // namespace qx
