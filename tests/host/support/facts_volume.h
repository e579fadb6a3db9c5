// A firmware volume that holds only the facts file, as a flashed capsule leaves it in the ROM: the
// model, version and date as NUL-terminated texts in the file's raw section.
#pragma once

#include <string_view>

#include "runtime/bytes.h"
#include "runtime/pool.h"
#include "runtime/services.h"
#include "tests/host/support/firmware.h"
#include "uefi/board/signed_capsule.h"
#include "uefi/firmware_volume.h"

namespace qx::fake {

struct FactsVolume {
  static inline Bytes section;

  static EFI_STATUS EFIAPI ReadSection(const EFI_FIRMWARE_VOLUME2_PROTOCOL*, const EFI_GUID* file,
                                       uint8_t type, size_t instance, void** buffer, size_t* size,
                                       uint32_t*) {
    if (*file != FIRMWARE_FACTS_FILE || type != EFI_SECTION_RAW || instance != 0) {
      return EFI_NOT_FOUND;
    }
    *buffer = Buffer::Copy(section).Release();
    *size = section.size();
    return EFI_SUCCESS;
  }
};

// The volume is installed at the first call; a later one only changes what its facts file holds.
inline void InstallFactsVolume(ByteView section) {
  static EFI_FIRMWARE_VOLUME2_PROTOCOL volume{};
  FactsVolume::section = CopyOf(section);
  if (volume.ReadSection) return;
  volume.ReadSection = FactsVolume::ReadSection;
  EFI_HANDLE handle = NewHandle();
  InstallProtocol(handle, volume);
}

// The three texts, each with its terminating NUL.
inline Bytes FactsTexts(std::string_view model, std::string_view version, std::string_view date) {
  Bytes section;
  for (const std::string_view text : {model, version, date}) {
    section.insert(section.end(), text.begin(), text.end());
    section.push_back(0);
  }
  return section;
}

}  // namespace qx::fake
