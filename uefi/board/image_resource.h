// The board's image-resource provider, which serves encoded pictures by package and number. Its
// functions take no instance.
#pragma once

#include "uefi/base.h"

inline constexpr EFI_GUID kImagePackageGuid = "CC5840D2-D8EA-459E-BAF4-349AC710EBBE"_guid;

struct IMAGE_RESOURCE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "DE97C321-8C29-4AA7-8543-18F4C3949A18"_guid;

  void* Reserved0[16];
  EFI_STATUS(EFIAPI* LoadPackage)(const EFI_GUID* package);
  // The provider keeps the bytes, which are good until the package is unloaded.
  EFI_STATUS(EFIAPI* GetImage)
  (const EFI_GUID* package, uint16_t number, const uint8_t** data, size_t* size);
  EFI_STATUS(EFIAPI* UnloadPackage)(const EFI_GUID* package);
  // Frame `index` of an animation; `number` is that frame's own number.
  EFI_STATUS(EFIAPI* GetImageFrame)
  (const EFI_GUID* package, uint16_t number, uint32_t frameCount, uint32_t index,
   const uint8_t** data, size_t* size);
};
static_assert(offsetof(IMAGE_RESOURCE_PROTOCOL, GetImage) == 17 * 8);
static_assert(offsetof(IMAGE_RESOURCE_PROTOCOL, GetImageFrame) == 19 * 8);
