// PCI Root Bridge I/O protocol, as far as its address spaces.
#pragma once

#include "uefi/base.h"

enum EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH : uint32_t {
  EfiPciWidthUint8,
  EfiPciWidthUint16,
  EfiPciWidthUint32,
};

constexpr uint64_t EFI_PCI_ADDRESS(uint8_t bus, uint8_t device, uint8_t function, uint8_t offset) {
  return uint64_t{bus} << 24 | uint64_t{device} << 16 | uint64_t{function} << 8 | offset;
}

struct EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "2F707EBB-4A1A-11D4-9A38-0090273FC14D"_guid;
  using Self = EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL;
  using Transfer = EFI_STATUS(EFIAPI*)(Self* self, EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH width,
                                       uint64_t address, size_t count, void* buffer);
  struct Access {
    Transfer Read;
    Transfer Write;
  };

  EFI_HANDLE ParentHandle;
  void* PollMem;
  void* PollIo;
  Access Mem;
  Access Io;
  Access Pci;
  void* CopyMem;
  void* Map;
  void* Unmap;
  void* AllocateBuffer;
  void* FreeBuffer;
  void* Flush;
  void* GetAttributes;
  void* SetAttributes;
  void* Configuration;
  uint32_t SegmentNumber;
};
static_assert(sizeof(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL) == 152);
