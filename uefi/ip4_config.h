// IP4 Config protocol, the older way to give an IPv4 driver its address: Start runs the
// configuration policy and signals `done`; GetData then reports address, mask and routes.
#pragma once

#include "uefi/ip4.h"

struct EFI_IP4_CONFIG_PROTOCOL {
  static constexpr EFI_GUID kGuid = "3B95AA31-3793-434B-8667-C8070892E05E"_guid;
  using Self = EFI_IP4_CONFIG_PROTOCOL;

  EFI_STATUS(EFIAPI* Start)(Self* self, EFI_EVENT done, EFI_EVENT reconfigure);
  EFI_STATUS(EFIAPI* Stop)(Self* self);
  // *size is in and out; the routes follow the record in the same buffer.
  EFI_STATUS(EFIAPI* GetData)(Self* self, size_t* size, EFI_IP4_IPCONFIG_DATA* data);
};
