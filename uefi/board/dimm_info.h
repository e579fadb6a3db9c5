// DIMM_INFO_PROTOCOL: the memory module in each slot.
#pragma once

#include "uefi/base.h"

inline constexpr size_t kDimmNameUnits = 52;

struct DIMM_INFO_RECORD {
  char16_t Name[kDimmNameUnits];
  uint64_t Megabytes;
  uint64_t Megahertz;
};
static_assert(offsetof(DIMM_INFO_RECORD, Megabytes) == 104 && sizeof(DIMM_INFO_RECORD) == 120);

struct DIMM_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "2B1A35EE-E799-40B4-A7BB-B3EA3535D1C7"_guid;

  // An error when the slot holds no module.
  EFI_STATUS(EFIAPI* GetDimm)(uint8_t slot, DIMM_INFO_RECORD* record);
};
