// Comes up in another boot mode when asked to, as after a capsule update or in recovery: the
// variable "QxBootModeRequest" holds the mode (u32) and, optionally, the terminated UTF-16 name of
// a capsule file in the root of a drive. The boot phase then replaces the HOB list with a copy
// whose first HOB has that mode and that ends with a capsule HOB of the file. The request is
// deleted first, so it holds for one boot.
#pragma once

#include "uefi/base.h"

namespace qx {

inline constexpr EFI_GUID kBootModeRequestGuid = "5D0B7A2E-19C4-4F63-8E57-A3D06B1C92F4"_guid;

// Once the drives are connected.
void ApplyBootModeRequest();

}  // namespace qx
