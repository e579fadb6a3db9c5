// Deferred Image Load protocol: the images that were held back until the end of DXE.
#pragma once

#include "uefi/device_path.h"

struct EFI_DEFERRED_IMAGE_LOAD_PROTOCOL {
  static constexpr EFI_GUID kGuid = "15853D7C-3DDF-43E0-A1CB-EBF85B8F872C"_guid;

  // EFI_NOT_FOUND behind the last image. What it hands out stays the protocol's.
  EFI_STATUS(EFIAPI* GetImageInfo)
  (EFI_DEFERRED_IMAGE_LOAD_PROTOCOL* self, size_t index, EFI_DEVICE_PATH_PROTOCOL** path,
   void** image, size_t* imageSize, BOOLEAN* bootOption);
};
