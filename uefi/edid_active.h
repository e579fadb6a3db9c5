// EDID Active protocol: the monitor's description of itself.
#pragma once

#include "uefi/base.h"

struct EFI_EDID_ACTIVE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "BD8C1056-9F36-44EC-92A8-A6337F817986"_guid;

  uint32_t SizeOfEdid;  // 0, with a null pointer, when the monitor has none.
  const uint8_t* Edid;
};
