// What the early boot phases left in the HOB list.
#pragma once

#include <optional>

#include "uefi/hob.h"

namespace qx {

// The start of the list, or null.
const EFI_HOB_GENERIC_HEADER* GetHobList();

// Nothing on a platform without a HOB list.
std::optional<EFI_BOOT_MODE> GetBootMode();

// The next capsule behind `hob`, or null.
const EFI_HOB_UEFI_CAPSULE* GetNextCapsuleHob(const EFI_HOB_GENERIC_HEADER* hob);

}  // namespace qx
