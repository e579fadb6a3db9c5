// IPv4 protocol: a child that sends and receives datagrams of one upper protocol, with its
// configuration, mode and route records. Also the address-and-routes record that the IP4 Config
// protocol reports, which the network client passes between its helpers.
#pragma once

#include <cstddef>

#include "uefi/base.h"

// Declared with the Managed Network protocol; IPv4 only reports them.
struct EFI_MANAGED_NETWORK_CONFIG_DATA;
struct EFI_SIMPLE_NETWORK_MODE;

struct EFI_IP4_CONFIG_DATA {
  uint8_t DefaultProtocol;
  BOOLEAN AcceptAnyProtocol;
  BOOLEAN AcceptIcmpErrors;
  BOOLEAN AcceptBroadcast;
  BOOLEAN AcceptPromiscuous;
  BOOLEAN UseDefaultAddress;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint8_t TypeOfService;
  uint8_t TimeToLive;
  BOOLEAN DoNotFragment;
  BOOLEAN RawData;
  uint32_t ReceiveTimeout;
  uint32_t TransmitTimeout;
};
static_assert(sizeof(EFI_IP4_CONFIG_DATA) == 28);
static_assert(offsetof(EFI_IP4_CONFIG_DATA, ReceiveTimeout) == 20);

// A gateway of 0.0.0.0 means that the subnet is reached directly.
struct EFI_IP4_ROUTE_TABLE {
  EFI_IPv4_ADDRESS SubnetAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  EFI_IPv4_ADDRESS GatewayAddress;
};
static_assert(sizeof(EFI_IP4_ROUTE_TABLE) == 12);

struct EFI_IP4_ICMP_TYPE {
  uint8_t Type;
  uint8_t Code;
};

struct EFI_IP4_MODE_DATA {
  BOOLEAN IsStarted;
  uint32_t MaxPacketSize;
  EFI_IP4_CONFIG_DATA ConfigData;
  BOOLEAN IsConfigured;
  uint32_t GroupCount;
  EFI_IPv4_ADDRESS* GroupTable;
  uint32_t RouteCount;
  EFI_IP4_ROUTE_TABLE* RouteTable;
  uint32_t IcmpTypeCount;
  EFI_IP4_ICMP_TYPE* IcmpTypeList;
};
static_assert(offsetof(EFI_IP4_MODE_DATA, GroupTable) == 48);
static_assert(sizeof(EFI_IP4_MODE_DATA) == 88);

// A station's address, mask and routes.
struct EFI_IP4_IPCONFIG_DATA {
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint32_t RouteTableSize;
  EFI_IP4_ROUTE_TABLE* RouteTable;
};
static_assert(sizeof(EFI_IP4_IPCONFIG_DATA) == 24);
static_assert(offsetof(EFI_IP4_IPCONFIG_DATA, RouteTable) == 16);

struct __attribute__((packed)) EFI_IP4_HEADER {
  uint8_t VersionAndHeaderLength;  // Header length in 32-bit words below, version above.
  uint8_t TypeOfService;
  uint16_t TotalLength;
  uint16_t Identification;
  uint16_t Fragmentation;
  uint8_t TimeToLive;
  uint8_t Protocol;
  uint16_t Checksum;
  EFI_IPv4_ADDRESS SourceAddress;
  EFI_IPv4_ADDRESS DestinationAddress;
};
static_assert(sizeof(EFI_IP4_HEADER) == 20);

struct EFI_IP4_FRAGMENT_DATA {
  uint32_t FragmentLength;
  void* FragmentBuffer;
};
static_assert(sizeof(EFI_IP4_FRAGMENT_DATA) == 16);

// The buffers stay valid until RecycleSignal is signalled.
struct EFI_IP4_RECEIVE_DATA {
  EFI_TIME TimeStamp;
  EFI_EVENT RecycleSignal;
  uint32_t HeaderLength;
  EFI_IP4_HEADER* Header;
  uint32_t OptionsLength;
  void* Options;
  uint32_t DataLength;
  uint32_t FragmentCount;
  EFI_IP4_FRAGMENT_DATA FragmentTable[1];
};
static_assert(offsetof(EFI_IP4_RECEIVE_DATA, FragmentTable) == 64);

struct EFI_IP4_OVERRIDE_DATA {
  EFI_IPv4_ADDRESS SourceAddress;
  EFI_IPv4_ADDRESS GatewayAddress;
  uint8_t Protocol;
  uint8_t TypeOfService;
  uint8_t TimeToLive;
  BOOLEAN DoNotFragment;
};
static_assert(sizeof(EFI_IP4_OVERRIDE_DATA) == 12);

struct EFI_IP4_TRANSMIT_DATA {
  EFI_IPv4_ADDRESS DestinationAddress;
  EFI_IP4_OVERRIDE_DATA* OverrideData;
  uint32_t OptionsLength;
  void* OptionsBuffer;
  uint32_t TotalDataLength;
  uint32_t FragmentCount;
  EFI_IP4_FRAGMENT_DATA FragmentTable[1];
};
static_assert(offsetof(EFI_IP4_TRANSMIT_DATA, FragmentTable) == 40);

struct EFI_IP4_COMPLETION_TOKEN {
  EFI_EVENT Event;
  EFI_STATUS Status;
  union {
    EFI_IP4_RECEIVE_DATA* RxData;
    EFI_IP4_TRANSMIT_DATA* TxData;
  } Packet;
};
static_assert(sizeof(EFI_IP4_COMPLETION_TOKEN) == 24);

struct EFI_IP4_PROTOCOL {
  static constexpr EFI_GUID kGuid = "41D94CD2-35B6-455A-8258-D4E51334AADD"_guid;
  using Self = EFI_IP4_PROTOCOL;
  using Token = EFI_IP4_COMPLETION_TOKEN;

  EFI_STATUS(EFIAPI* GetModeData)
  (Self* self, EFI_IP4_MODE_DATA* ip4Mode, EFI_MANAGED_NETWORK_CONFIG_DATA* mnpConfig,
   EFI_SIMPLE_NETWORK_MODE* snpMode);
  // A null configuration stops the child and drops what it holds.
  EFI_STATUS(EFIAPI* Configure)(Self* self, EFI_IP4_CONFIG_DATA* config);
  EFI_STATUS(EFIAPI* Groups)(Self* self, BOOLEAN join, EFI_IPv4_ADDRESS* group);
  EFI_STATUS(EFIAPI* Routes)
  (Self* self, BOOLEAN deleteRoute, EFI_IPv4_ADDRESS* subnet, EFI_IPv4_ADDRESS* mask,
   EFI_IPv4_ADDRESS* gateway);
  EFI_STATUS(EFIAPI* Transmit)(Self* self, Token* token);
  EFI_STATUS(EFIAPI* Receive)(Self* self, Token* token);
  // A null token cancels every pending one.
  EFI_STATUS(EFIAPI* Cancel)(Self* self, Token* token);
  EFI_STATUS(EFIAPI* Poll)(Self* self);
};
