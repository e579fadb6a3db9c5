// What the image walker needs of the firmware to open encapsulated sections: the standard
// decompression and the section extractors. The firmware's is in firmware_sections.cpp; tests
// and fuzzers bring their own, so the walker's code is the same everywhere.
#pragma once

#include "runtime/pool.h"
#include "runtime/result.h"
#include "uefi/base.h"

namespace qx {

class SectionServices {
 public:
  virtual ~SectionServices() = default;
  // EFI_SUCCESS when the firmware's decompression protocol is there, else the lookup's status.
  virtual EFI_STATUS DecompressAvailable() = 0;
  // Data compressed with the standard's algorithm (compression type 1).
  virtual Result<Buffer> StandardDecompress(ByteView data) = 0;
  // A GUID-defined section, header included, through the extractor of that GUID. Called only for
  // the GUIDs in kKnownSectionExtractors.
  virtual Result<Buffer> ExtractGuided(const EFI_GUID& extractor, ByteView section) = 0;
};

// The extractors of GUID-defined sections in the board's firmware: CRC-32 and LZMA.
inline constexpr EFI_GUID kKnownSectionExtractors[] = {
    "FC1BCDB0-7D31-49AA-936A-A4600D9DD083"_guid,
    "EE4E5898-3914-4259-9D6E-DC7BD79403CF"_guid,
};

// The firmware's own services.
SectionServices& FirmwareSectionServices();

}  // namespace qx
