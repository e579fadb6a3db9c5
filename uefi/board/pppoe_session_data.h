// The addresses of a PPPoE session, published by the driver's network client once PPP is up, so
// that the board's module beneath the IP4 driver can wrap IP packets into session frames. The
// fields are in the order and byte order of a session frame's header, except where noted.
#pragma once

#include <cstddef>

#include "uefi/base.h"

struct __attribute__((packed)) TELV_PPPOE_SESSION_DATA {
  static constexpr EFI_GUID kGuid = "A9ED37BF-4A20-469B-86C2-B90FB6F3F7F4"_guid;

  uint8_t Active;  // 1 while the session is up
  uint8_t ClientMac[6];
  uint8_t ServerMac[6];
  uint8_t Reserved;
  uint16_t EtherType;  // 0x8864, in the processor's order
  uint8_t VersionType;
  uint8_t Code;
  uint8_t SessionId[2];  // in network order
  uint16_t PppProtocol;  // 0x0021, in the processor's order
};
static_assert(sizeof(TELV_PPPOE_SESSION_DATA) == 22);
static_assert(offsetof(TELV_PPPOE_SESSION_DATA, EtherType) == 14);
static_assert(offsetof(TELV_PPPOE_SESSION_DATA, SessionId) == 18);
