// Service Binding protocol: how a network driver makes and ends the child instances of its
// protocol on a controller. Each family of the network stack publishes one under its own GUID.
#pragma once

#include "uefi/base.h"

struct EFI_SERVICE_BINDING_PROTOCOL {
  using Self = EFI_SERVICE_BINDING_PROTOCOL;

  // *child is a new handle when it is null on entry, else the handle that gets the protocol.
  EFI_STATUS(EFIAPI* CreateChild)(Self* self, EFI_HANDLE* child);
  EFI_STATUS(EFIAPI* DestroyChild)(Self* self, EFI_HANDLE child);
};

inline constexpr EFI_GUID EFI_MANAGED_NETWORK_SERVICE_BINDING_PROTOCOL_GUID =
    "F36FF770-A7E1-42CF-9ED2-56F0F271F44C"_guid;
inline constexpr EFI_GUID EFI_IP4_SERVICE_BINDING_PROTOCOL_GUID =
    "C51711E7-B4BF-404A-BFB8-0A048EF1FFE4"_guid;
inline constexpr EFI_GUID EFI_UDP4_SERVICE_BINDING_PROTOCOL_GUID =
    "83F01464-99BD-45E5-B383-AF6305D8E9E6"_guid;
inline constexpr EFI_GUID EFI_TCP4_SERVICE_BINDING_PROTOCOL_GUID =
    "00720665-67EB-4A99-BAF7-D3C33A1C7CC9"_guid;
inline constexpr EFI_GUID EFI_DHCP4_SERVICE_BINDING_PROTOCOL_GUID =
    "9D9A39D8-BD42-4A73-A4D5-8EE94BE11380"_guid;
