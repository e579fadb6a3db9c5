// EFI_DECOMPRESS_PROTOCOL: the standard's compression algorithm.
#pragma once

#include "uefi/base.h"

struct EFI_DECOMPRESS_PROTOCOL {
  static constexpr EFI_GUID kGuid = "D8117CFE-94A6-11D4-9A3A-0090273FC14D"_guid;
  using Self = EFI_DECOMPRESS_PROTOCOL;

  EFI_STATUS(EFIAPI* GetInfo)
  (Self* self, const void* source, uint32_t sourceSize, uint32_t* destinationSize,
   uint32_t* scratchSize);
  EFI_STATUS(EFIAPI* Decompress)
  (Self* self, const void* source, uint32_t sourceSize, void* destination, uint32_t destinationSize,
   void* scratch, uint32_t scratchSize);
};
