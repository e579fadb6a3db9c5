// UDP4 protocol: a child bound to one local port that sends and receives datagrams.
#pragma once

#include <cstddef>

#include "uefi/ip4.h"

struct EFI_UDP4_CONFIG_DATA {
  BOOLEAN AcceptBroadcast;
  BOOLEAN AcceptPromiscuous;
  BOOLEAN AcceptAnyPort;
  BOOLEAN AllowDuplicatePort;
  uint8_t TypeOfService;
  uint8_t TimeToLive;
  BOOLEAN DoNotFragment;
  uint32_t ReceiveTimeout;
  uint32_t TransmitTimeout;
  BOOLEAN UseDefaultAddress;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint16_t StationPort;  // 0: the driver chooses one, which GetModeData then reports.
  EFI_IPv4_ADDRESS RemoteAddress;
  uint16_t RemotePort;
};
static_assert(offsetof(EFI_UDP4_CONFIG_DATA, StationAddress) == 17);
static_assert(offsetof(EFI_UDP4_CONFIG_DATA, StationPort) == 26);
static_assert(offsetof(EFI_UDP4_CONFIG_DATA, RemotePort) == 32);
static_assert(sizeof(EFI_UDP4_CONFIG_DATA) == 36);

struct EFI_UDP4_SESSION_DATA {
  EFI_IPv4_ADDRESS SourceAddress;
  uint16_t SourcePort;
  EFI_IPv4_ADDRESS DestinationAddress;
  uint16_t DestinationPort;
};
static_assert(sizeof(EFI_UDP4_SESSION_DATA) == 12);

struct EFI_UDP4_FRAGMENT_DATA {
  uint32_t FragmentLength;
  void* FragmentBuffer;
};
static_assert(sizeof(EFI_UDP4_FRAGMENT_DATA) == 16);

// Null session data and gateway: the configured remote end and the route table decide.
struct EFI_UDP4_TRANSMIT_DATA {
  EFI_UDP4_SESSION_DATA* UdpSessionData;
  EFI_IPv4_ADDRESS* GatewayAddress;
  uint32_t DataLength;
  uint32_t FragmentCount;
  EFI_UDP4_FRAGMENT_DATA FragmentTable[1];
};
static_assert(sizeof(EFI_UDP4_TRANSMIT_DATA) == 40);

// The driver's own record, which it puts into the token; its buffers stay valid until
// RecycleSignal is signalled.
struct EFI_UDP4_RECEIVE_DATA {
  EFI_TIME TimeStamp;
  EFI_EVENT RecycleSignal;
  EFI_UDP4_SESSION_DATA UdpSession;
  uint32_t DataLength;
  uint32_t FragmentCount;
  EFI_UDP4_FRAGMENT_DATA FragmentTable[1];
};
static_assert(offsetof(EFI_UDP4_RECEIVE_DATA, DataLength) == 36);
static_assert(offsetof(EFI_UDP4_RECEIVE_DATA, FragmentTable) == 48);

struct EFI_UDP4_COMPLETION_TOKEN {
  EFI_EVENT Event;
  EFI_STATUS Status;
  union {
    EFI_UDP4_RECEIVE_DATA* RxData;
    EFI_UDP4_TRANSMIT_DATA* TxData;
  } Packet;
};
static_assert(sizeof(EFI_UDP4_COMPLETION_TOKEN) == 24);

struct EFI_UDP4_PROTOCOL {
  static constexpr EFI_GUID kGuid = "3AD9DF29-4501-478D-B1F8-7F7FE70E50F3"_guid;
  using Self = EFI_UDP4_PROTOCOL;
  using Token = EFI_UDP4_COMPLETION_TOKEN;

  EFI_STATUS(EFIAPI* GetModeData)
  (Self* self, EFI_UDP4_CONFIG_DATA* udpConfig, EFI_IP4_MODE_DATA* ip4Mode,
   EFI_MANAGED_NETWORK_CONFIG_DATA* mnpConfig, EFI_SIMPLE_NETWORK_MODE* snpMode);
  EFI_STATUS(EFIAPI* Configure)(Self* self, EFI_UDP4_CONFIG_DATA* config);
  EFI_STATUS(EFIAPI* Groups)(Self* self, BOOLEAN join, EFI_IPv4_ADDRESS* group);
  EFI_STATUS(EFIAPI* Routes)
  (Self* self, BOOLEAN deleteRoute, EFI_IPv4_ADDRESS* subnet, EFI_IPv4_ADDRESS* mask,
   EFI_IPv4_ADDRESS* gateway);
  EFI_STATUS(EFIAPI* Transmit)(Self* self, Token* token);
  EFI_STATUS(EFIAPI* Receive)(Self* self, Token* token);
  EFI_STATUS(EFIAPI* Cancel)(Self* self, Token* token);
  EFI_STATUS(EFIAPI* Poll)(Self* self);
};
