// Firmware tables copied into the legacy memory region for an operating system that looks for them
// there, and the processor settings that make the region writable.
#pragma once

#include "uefi/base.h"

namespace qx {

// HOOK_EFI_IMAGE_STARTING: the RSDP, a mark and the SMBIOS entry point.
EFI_STATUS PublishTablesInLegacyRegion();

// HOOK_LEGACY_BOOT_STARTING: a legacy system is not to find the copy of the RSDP.
EFI_STATUS ClearLegacyRegionRange();

// Lets reads and writes of 0xE0000 to 0xFFFFF reach memory, or puts back what was there before.
void SetLegacyRegionDramReadWrite(bool enable);

}  // namespace qx
