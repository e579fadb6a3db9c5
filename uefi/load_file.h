// Load File protocol: a device that delivers one whole file, such as a network card.
#pragma once

#include "uefi/device_path.h"

struct EFI_LOAD_FILE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "56EC3091-954C-11D2-8E3F-00A0C969723B"_guid;
  using Self = EFI_LOAD_FILE_PROTOCOL;

  EFI_STATUS(EFIAPI* LoadFile)
  (Self* self, const EFI_DEVICE_PATH_PROTOCOL* path, BOOLEAN bootPolicy, size_t* size,
   void* buffer);
};
