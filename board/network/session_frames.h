// The frames that carry IPv4 over a PPPoE session, seen from the card beneath the IP4 driver:
// an Ethernet frame of IPv4 becomes a session frame to the concentrator and back, and an ARP
// request is answered on the concentrator's behalf, since every address lies behind it.
#pragma once

#include <optional>

#include "runtime/bytes.h"
#include "uefi/board/pppoe_session_data.h"

namespace qx {

inline constexpr size_t kEthernetHeaderSize = 14;
inline constexpr size_t kPppoeSessionHeaderSize = 8;  // PPPoE header and the PPP protocol
// What an Ethernet payload of 1500 bytes leaves for IP inside a session.
inline constexpr size_t kSessionMtu = 1492;
inline constexpr uint16_t kEtherTypeIpv4 = 0x0800;
inline constexpr uint16_t kEtherTypeArp = 0x0806;
inline constexpr uint16_t kEtherTypePppoeDiscovery = 0x8863;
inline constexpr uint16_t kEtherTypePppoeSession = 0x8864;

// The whole session frame, Ethernet header included, that carries this IPv4 packet; nothing when
// the packet is empty or longer than the session's MTU.
std::optional<Bytes> WrapIpv4(const TELV_PPPOE_SESSION_DATA& session, ByteView packet);

// The IPv4 packet inside a frame from the concentrator that belongs to this session; nothing for
// any other frame, one cut short or one whose length field runs past it.
std::optional<ByteView> UnwrapIpv4(const TELV_PPPOE_SESSION_DATA& session, ByteView frame);

// The Ethernet frame that answers an ARP request (the payload after the Ethernet header) with the
// concentrator's address; nothing for a reply, a malformed request or one that asks for the
// sender's own address.
std::optional<Bytes> AnswerArp(const TELV_PPPOE_SESSION_DATA& session, ByteView request);

// The Ethernet frame that a card hands up for an IPv4 packet that came from the concentrator.
Bytes EthernetFrameFromServer(const TELV_PPPOE_SESSION_DATA& session, uint16_t etherType,
                              ByteView payload);

}  // namespace qx
