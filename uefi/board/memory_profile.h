// MEMORY_PROFILE_PROTOCOL: the memory modules' stored speed profiles.
#pragma once

#include "uefi/base.h"

inline constexpr size_t kMemoryProfileNameUnits = 32;

struct MEMORY_PROFILE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "20E28787-DF32-4BDA-B7E7-CBBDA3371EF8"_guid;

  // 0 none, 1 the first profile, 2 the second, 3 both.
  uint8_t(EFIAPI* SupportState)();
  EFI_STATUS(EFIAPI* Select)(uint8_t option);
  // 0xFF when none is chosen.
  uint8_t(EFIAPI* Selection)();
  char16_t Name[kMemoryProfileNameUnits];
};
