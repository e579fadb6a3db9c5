// Block I/O protocol.
#pragma once

#include "uefi/base.h"

struct EFI_BLOCK_IO_MEDIA {
  uint32_t MediaId;
  BOOLEAN RemovableMedia;
  BOOLEAN MediaPresent;
  BOOLEAN LogicalPartition;
  BOOLEAN ReadOnly;
  BOOLEAN WriteCaching;
  uint32_t BlockSize;
  uint32_t IoAlign;
  EFI_LBA LastBlock;
};

struct EFI_BLOCK_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "964E5B21-6459-11D2-8E39-00A0C969723B"_guid;
  using Self = EFI_BLOCK_IO_PROTOCOL;

  uint64_t Revision;
  EFI_BLOCK_IO_MEDIA* Media;
  EFI_STATUS(EFIAPI* Reset)(Self* self, BOOLEAN extendedVerification);
  EFI_STATUS(EFIAPI* ReadBlocks)
  (Self* self, uint32_t mediaId, EFI_LBA lba, size_t size, void* buffer);
  EFI_STATUS(EFIAPI* WriteBlocks)
  (Self* self, uint32_t mediaId, EFI_LBA lba, size_t size, const void* buffer);
  EFI_STATUS(EFIAPI* FlushBlocks)(Self* self);
};
