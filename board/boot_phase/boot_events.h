// What the boot phase tells the board's other drivers.
#pragma once

#include "uefi/base.h"

namespace qx {

// Installed, without an interface, when every drive is connected and before the POST/boot flow is
// called. A driver that NEEDS it is started at that point.
inline constexpr EFI_GUID kDevicesConnectedGuid = "6F1D8B34-C2A7-4E90-B5D3-08E94A7C61F2"_guid;

}  // namespace qx
