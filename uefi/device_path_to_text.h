// Device Path To Text protocol. The texts are pool memory that the caller frees.
#pragma once

#include "uefi/device_path.h"

struct EFI_DEVICE_PATH_TO_TEXT_PROTOCOL {
  static constexpr EFI_GUID kGuid = "8B843E20-8132-4852-90CC-551A4E4A7F1C"_guid;
  using Convert = char16_t* EFIAPI(const EFI_DEVICE_PATH_PROTOCOL* path, BOOLEAN displayOnly,
                                   BOOLEAN allowShortcuts);

  Convert* ConvertDeviceNodeToText;
  Convert* ConvertDevicePathToText;
};
