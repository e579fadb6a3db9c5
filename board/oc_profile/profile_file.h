// The board's overclocking profile file: a checked header that names the board and the processor
// family, then the board's "Setup" variable as it stood when the profile was saved.
//
//   offset  size  field
//   0       8     "QXOCPROF"
//   8       2     format version, 1
//   10      2     header size, 48
//   12      4     settings size
//   16      16    board identity (a GUID)
//   32      4     processor family signature (CPUID 1 EAX, stepping cleared)
//   36      4     CRC-32 of the settings
//   40      4     CRC-32 of the header, this field taken as 0
//   44      4     reserved, 0
//   48      ...   the settings
#pragma once

#include <optional>

#include "runtime/bytes.h"
#include "uefi/base.h"

namespace qx {

struct OC_PROFILE_IDENTITY {
  EFI_GUID board{};
  uint32_t cpuFamily = 0;
};

Bytes BuildOcProfile(const OC_PROFILE_IDENTITY& identity, ByteView settings);

// Why a profile is refused, as BOARD_FILE_CALLBACK reports it.
enum class OcProfileFault : uint8_t { Damaged, OtherPlatform, OtherCpuFamily, OtherSettingsSize };

struct OC_PROFILE_CHECK {
  std::optional<OcProfileFault> fault;
  ByteView settings;  // Into the file, when there is no fault.
};

// Checks the file in this order: that it is whole and undamaged, that it is for this board, for
// this processor family, and holds settings of `settingsSize` bytes.
OC_PROFILE_CHECK CheckOcProfile(ByteView file, const OC_PROFILE_IDENTITY& identity,
                                size_t settingsSize);

// The usual CRC-32 (reflected, polynomial 0xEDB88320).
uint32_t Crc32(ByteView bytes);

}  // namespace qx
