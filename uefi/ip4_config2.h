// IP4 Config2 protocol, through which the IPv4 driver of a network card reports and takes its
// configuration: the interface's address, mask and routes, the policy, and fixed addresses.
#pragma once

#include <cstddef>

#include "uefi/ip4.h"

enum EFI_IP4_CONFIG2_DATA_TYPE : uint32_t {
  Ip4Config2DataTypeInterfaceInfo,
  Ip4Config2DataTypePolicy,
  Ip4Config2DataTypeManualAddress,
  Ip4Config2DataTypeGateway,
  Ip4Config2DataTypeDnsServer,
};

inline constexpr size_t EFI_IP4_CONFIG2_INTERFACE_INFO_NAME_SIZE = 32;

// GetData puts the routes after the record, in the same buffer.
struct EFI_IP4_CONFIG2_INTERFACE_INFO {
  char16_t Name[EFI_IP4_CONFIG2_INTERFACE_INFO_NAME_SIZE];
  uint8_t IfType;
  uint32_t HwAddressSize;
  EFI_MAC_ADDRESS HwAddress;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint32_t RouteTableSize;
  EFI_IP4_ROUTE_TABLE* RouteTable;
};
static_assert(offsetof(EFI_IP4_CONFIG2_INTERFACE_INFO, StationAddress) == 104);
static_assert(sizeof(EFI_IP4_CONFIG2_INTERFACE_INFO) == 128);

struct EFI_IP4_CONFIG2_PROTOCOL {
  static constexpr EFI_GUID kGuid = "5B446ED1-E30B-4FAA-871A-3654ECA36080"_guid;
  using Self = EFI_IP4_CONFIG2_PROTOCOL;

  EFI_STATUS(EFIAPI* SetData)
  (Self* self, EFI_IP4_CONFIG2_DATA_TYPE type, size_t size, void* data);
  EFI_STATUS(EFIAPI* GetData)
  (Self* self, EFI_IP4_CONFIG2_DATA_TYPE type, size_t* size, void* data);
  EFI_STATUS(EFIAPI* RegisterDataNotify)
  (Self* self, EFI_IP4_CONFIG2_DATA_TYPE type, EFI_EVENT event);
  EFI_STATUS(EFIAPI* UnregisterDataNotify)
  (Self* self, EFI_IP4_CONFIG2_DATA_TYPE type, EFI_EVENT event);
};
