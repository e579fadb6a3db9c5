// SMBIOS protocol: the records that describe the machine to its operating system.
#pragma once

#include "uefi/base.h"

inline constexpr uint8_t EFI_SMBIOS_TYPE_OEM_STRINGS = 11;
inline constexpr uint8_t EFI_SMBIOS_TYPE_MEMORY_DEVICE = 17;

// Asks Add for a new handle, and GetNext for the first record.
inline constexpr uint16_t SMBIOS_HANDLE_PI_RESERVED = 0xFFFE;

// A record is `Length` bytes, then its terminated strings, then one more zero byte.
struct EFI_SMBIOS_TABLE_HEADER {
  uint8_t Type;
  uint8_t Length;
  uint16_t Handle;
};

struct EFI_SMBIOS_PROTOCOL {
  static constexpr EFI_GUID kGuid = "03583FF6-CB36-4940-947E-B9B39F4AFAF7"_guid;
  using Self = const EFI_SMBIOS_PROTOCOL;

  EFI_STATUS(EFIAPI* Add)(Self* self, EFI_HANDLE producer, uint16_t* handle, const void* record);
  void* UpdateString;
  void* Remove;
  EFI_STATUS(EFIAPI* GetNext)
  (Self* self, uint16_t* handle, const uint8_t* type, const EFI_SMBIOS_TABLE_HEADER** record,
   EFI_HANDLE* producer);
  uint8_t MajorVersion;
  uint8_t MinorVersion;
};
