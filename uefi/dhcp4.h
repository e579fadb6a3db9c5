// DHCP4 protocol: a child that leases an IPv4 address for its controller, and the packet records
// through which its callers see and add options.
#pragma once

#include <cstddef>

#include "uefi/base.h"

enum EFI_DHCP4_STATE : uint32_t {
  Dhcp4Stopped,
  Dhcp4Init,
  Dhcp4Selecting,
  Dhcp4Requesting,
  Dhcp4Bound,
  Dhcp4Renewing,
  Dhcp4Rebinding,
  Dhcp4InitReboot,
  Dhcp4Rebooting,
};

enum EFI_DHCP4_EVENT : uint32_t {
  Dhcp4SendDiscover = 1,
  Dhcp4RcvdOffer,
  Dhcp4SelectOffer,
  Dhcp4SendRequest,
  Dhcp4RcvdAck,
  Dhcp4RcvdNak,
  Dhcp4SendDecline,
  Dhcp4BoundCompleted,
  Dhcp4EnterRenewing,
  Dhcp4EnterRebinding,
  Dhcp4AddressLost,
  Dhcp4Fail,
};

// One option as it stands in a packet: Length bytes of data follow the code.
struct __attribute__((packed)) EFI_DHCP4_PACKET_OPTION {
  uint8_t OpCode;
  uint8_t Length;
  uint8_t Data[1];
};
static_assert(sizeof(EFI_DHCP4_PACKET_OPTION) == 3);

struct __attribute__((packed)) EFI_DHCP4_HEADER {
  uint8_t OpCode;
  uint8_t HwType;
  uint8_t HwAddrLen;
  uint8_t Hops;
  uint32_t Xid;
  uint16_t Seconds;
  uint16_t Reserved;
  EFI_IPv4_ADDRESS ClientAddr;
  EFI_IPv4_ADDRESS YourAddr;
  EFI_IPv4_ADDRESS ServerAddr;
  EFI_IPv4_ADDRESS GatewayAddr;
  uint8_t ClientHwAddr[16];
  char ServerName[64];
  char BootFileName[128];
};
static_assert(sizeof(EFI_DHCP4_HEADER) == 236);

// Size is the room of the record, Length the bytes of the packet from Header on.
struct __attribute__((packed)) EFI_DHCP4_PACKET {
  uint32_t Size;
  uint32_t Length;
  struct __attribute__((packed)) {
    EFI_DHCP4_HEADER Header;
    uint32_t Magik;
    uint8_t Option[1];
  } Dhcp4;
};
static_assert(offsetof(EFI_DHCP4_PACKET, Dhcp4.Option) == 248);

struct EFI_DHCP4_PROTOCOL;

// Called at each step of the exchange; *newPacket may replace the packet about to be sent.
using EFI_DHCP4_CALLBACK = EFI_STATUS(EFIAPI*)(EFI_DHCP4_PROTOCOL* self, void* context,
                                               EFI_DHCP4_STATE state, EFI_DHCP4_EVENT event,
                                               EFI_DHCP4_PACKET* packet,
                                               EFI_DHCP4_PACKET** newPacket);

struct EFI_DHCP4_CONFIG_DATA {
  uint32_t DiscoverTryCount;
  uint32_t* DiscoverTimeout;
  uint32_t RequestTryCount;
  uint32_t* RequestTimeout;
  EFI_IPv4_ADDRESS ClientAddress;
  EFI_DHCP4_CALLBACK Dhcp4Callback;
  void* CallbackContext;
  uint32_t OptionCount;
  EFI_DHCP4_PACKET_OPTION** OptionList;  // Sent in every packet.
};
static_assert(sizeof(EFI_DHCP4_CONFIG_DATA) == 72);

struct EFI_DHCP4_MODE_DATA {
  EFI_DHCP4_STATE State;
  EFI_DHCP4_CONFIG_DATA ConfigData;
  EFI_IPv4_ADDRESS ClientAddress;
  EFI_MAC_ADDRESS ClientMacAddress;
  EFI_IPv4_ADDRESS ServerAddress;
  EFI_IPv4_ADDRESS RouterAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint32_t LeaseTime;
  EFI_DHCP4_PACKET* ReplyPacket;
};
static_assert(offsetof(EFI_DHCP4_MODE_DATA, ClientAddress) == 80);
static_assert(offsetof(EFI_DHCP4_MODE_DATA, RouterAddress) == 120);
static_assert(sizeof(EFI_DHCP4_MODE_DATA) == 144);

struct EFI_DHCP4_LISTEN_POINT {
  EFI_IPv4_ADDRESS ListenAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint16_t ListenPort;
};

struct EFI_DHCP4_TRANSMIT_RECEIVE_TOKEN {
  EFI_STATUS Status;
  EFI_EVENT CompletionEvent;
  EFI_IPv4_ADDRESS RemoteAddress;
  uint16_t RemotePort;
  EFI_IPv4_ADDRESS GatewayAddress;
  uint32_t ListenPointCount;
  EFI_DHCP4_LISTEN_POINT* ListenPoints;
  uint32_t TimeoutValue;
  EFI_DHCP4_PACKET* Packet;
  uint32_t ResponseCount;
  EFI_DHCP4_PACKET* ResponseList;
};

struct EFI_DHCP4_PROTOCOL {
  static constexpr EFI_GUID kGuid = "8A219718-4EF5-4761-91C8-C0F04BDA9E56"_guid;
  using Self = EFI_DHCP4_PROTOCOL;

  EFI_STATUS(EFIAPI* GetModeData)(Self* self, EFI_DHCP4_MODE_DATA* mode);
  EFI_STATUS(EFIAPI* Configure)(Self* self, EFI_DHCP4_CONFIG_DATA* config);
  // With a null event Start returns when the exchange has ended; otherwise it signals the event.
  EFI_STATUS(EFIAPI* Start)(Self* self, EFI_EVENT done);
  EFI_STATUS(EFIAPI* RenewRebind)(Self* self, BOOLEAN rebind, EFI_EVENT done);
  EFI_STATUS(EFIAPI* Release)(Self* self);
  EFI_STATUS(EFIAPI* Stop)(Self* self);
  EFI_STATUS(EFIAPI* Build)
  (Self* self, EFI_DHCP4_PACKET* seed, uint32_t deleteCount, uint8_t* deleteList,
   uint32_t appendCount, EFI_DHCP4_PACKET_OPTION* appendList[], EFI_DHCP4_PACKET** newPacket);
  EFI_STATUS(EFIAPI* TransmitReceive)(Self* self, EFI_DHCP4_TRANSMIT_RECEIVE_TOKEN* token);
  EFI_STATUS(EFIAPI* Parse)
  (Self* self, EFI_DHCP4_PACKET* packet, uint32_t* optionCount, EFI_DHCP4_PACKET_OPTION* options[]);
};
