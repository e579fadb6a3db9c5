// A module that has a picture shown in the boot flow reserved for it, and then carries on itself.
#pragma once

#include "uefi/base.h"

struct BOOT_FLOW_IMAGE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "8FE545E5-DCA9-4D52-BFCD-8F13E717015F"_guid;

  EFI_STATUS(EFIAPI* Continue)();
  // The image stays the module's.
  EFI_STATUS(EFIAPI* GetImage)(size_t* x, size_t* y, const uint8_t** image);
};
