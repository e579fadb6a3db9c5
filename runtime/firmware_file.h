// Sections of the files in firmware volumes.
#pragma once

#include <span>
#include <vector>

#include "runtime/pool.h"
#include "runtime/result.h"
#include "uefi/firmware_volume.h"

namespace qx {

Result<Buffer> ReadVolumeSection(EFI_HANDLE volume, const EFI_GUID& file, uint8_t sectionType,
                                 size_t instance = 0);

// The raw section of a file, from the first of the volumes that has it. A volume that reports too
// small a buffer ends the search with that status; no volume having the file gives EFI_NOT_FOUND.
Result<Buffer> ReadRawSectionFromVolumes(const EFI_GUID& file, std::span<const EFI_HANDLE> volumes);

// The same over every firmware volume.
Result<Buffer> ReadRawSectionFromVolumes(const EFI_GUID& file);

// The first freeform section with this subtype in the running image's own file, without the GUID.
Result<Buffer> ReadOwnFreeformSection(const EFI_GUID& subtype);

}  // namespace qx
