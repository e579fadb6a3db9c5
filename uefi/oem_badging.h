// OEM Badging protocol: further pictures for the logo screen.
#pragma once

#include "uefi/base.h"

struct EFI_OEM_BADGING_PROTOCOL {
  static constexpr EFI_GUID kGuid = "170E13C0-BF1B-4218-871D-2ABDC6F887BC"_guid;
  using Self = EFI_OEM_BADGING_PROTOCOL;

  // Advances `instance` and fails after the last picture. The caller frees the image.
  EFI_STATUS(EFIAPI* GetImage)
  (Self* self, uint32_t* instance, uint32_t* format, uint8_t** image, size_t* size,
   uint32_t* placement, size_t* x, size_t* y);
};
