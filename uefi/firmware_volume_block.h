// Firmware Volume Block 2 protocol: where a firmware volume lies, and its blocks.
#pragma once

#include "uefi/base.h"

struct EFI_FIRMWARE_VOLUME_BLOCK2_PROTOCOL {
  static constexpr EFI_GUID kGuid = "8F644FA9-E850-4DB1-9CE2-0B44698E8DA4"_guid;
  using Self = EFI_FIRMWARE_VOLUME_BLOCK2_PROTOCOL;

  void* GetAttributes;
  void* SetAttributes;
  EFI_STATUS(EFIAPI* GetPhysicalAddress)(const Self* self, EFI_PHYSICAL_ADDRESS* address);
  // The size of the block, and how many of that size follow from it on.
  EFI_STATUS(EFIAPI* GetBlockSize)(const Self* self, EFI_LBA lba, size_t* size, size_t* count);
  void* Read;
  void* Write;
  void* EraseBlocks;
  EFI_HANDLE ParentHandle;
};
