// The module that does the booting in the special boot flow, in place of the driver.
#pragma once

#include "uefi/base.h"

struct SPECIAL_BOOT_PROTOCOL {
  static constexpr EFI_GUID kGuid = "30CB7768-ECDE-445A-BAAC-665445095522"_guid;

  EFI_STATUS(EFIAPI* Boot)();
};
