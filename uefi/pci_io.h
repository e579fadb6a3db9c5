// PCI I/O protocol, as far as configuration space and a function's place on the bus.
#pragma once

#include "uefi/base.h"

enum EFI_PCI_IO_PROTOCOL_WIDTH : uint32_t {
  EfiPciIoWidthUint8,
  EfiPciIoWidthUint16,
  EfiPciIoWidthUint32,
};

inline constexpr uint32_t PCI_VENDOR_ID_OFFSET = 0x00;
inline constexpr uint32_t PCI_DEVICE_ID_OFFSET = 0x02;
// Three bytes: programming interface, subclass, base class.
inline constexpr uint32_t PCI_CLASSCODE_OFFSET = 0x09;

inline constexpr uint8_t PCI_CLASS_MASS_STORAGE = 0x01;
inline constexpr uint8_t PCI_CLASS_NETWORK = 0x02;
inline constexpr uint8_t PCI_CLASS_DISPLAY = 0x03;
inline constexpr uint8_t PCI_CLASS_BRIDGE = 0x06;
inline constexpr uint8_t PCI_CLASS_SERIAL = 0x0C;

struct EFI_PCI_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "4CF5B200-68B8-4CA5-9EEC-B23E3F50029A"_guid;
  using Self = EFI_PCI_IO_PROTOCOL;
  using ConfigAccess = EFI_STATUS(EFIAPI*)(Self* self, EFI_PCI_IO_PROTOCOL_WIDTH width,
                                           uint32_t offset, size_t count, void* buffer);

  void* PollMem;
  void* PollIo;
  void* Mem[2];
  void* Io[2];
  struct {
    ConfigAccess Read;
    ConfigAccess Write;
  } Pci;
  void* CopyMem;
  void* Map;
  void* Unmap;
  void* AllocateBuffer;
  void* FreeBuffer;
  void* Flush;
  EFI_STATUS(EFIAPI* GetLocation)
  (Self* self, size_t* segment, size_t* bus, size_t* device, size_t* function);
  void* Attributes;
  void* GetBarAttributes;
  void* SetBarAttributes;
  uint64_t RomSize;
  void* RomImage;
};
static_assert(sizeof(EFI_PCI_IO_PROTOCOL) == 160);
