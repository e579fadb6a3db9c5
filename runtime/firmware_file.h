// Sections of the files in firmware volumes.
#pragma once

#include "runtime/pool.h"
#include "runtime/result.h"
#include "uefi/firmware_volume.h"

namespace qx {

Result<Buffer> ReadVolumeSection(EFI_HANDLE volume, const EFI_GUID& file, uint8_t sectionType,
                                 size_t instance = 0);

// From the first volume that has it.
Result<Buffer> ReadFirmwareSection(const EFI_GUID& file, uint8_t sectionType, size_t instance = 0);

// The first freeform section with this subtype in the running image's own file, without the GUID.
Result<Buffer> ReadOwnFreeformSection(const EFI_GUID& subtype);

}  // namespace qx
