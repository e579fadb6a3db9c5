// PPPoE frames as they travel on Ethernet: the header, the discovery tags and the session frames
// that carry PPP. Codecs only; they take and give bytes and touch no firmware service.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "runtime/bytes.h"

namespace qx {

inline constexpr size_t kMacSize = 6;
using MacAddress = std::array<uint8_t, kMacSize>;
inline constexpr MacAddress kBroadcastMac{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

inline constexpr uint16_t kEtherTypeDiscovery = 0x8863;
inline constexpr uint16_t kEtherTypeSession = 0x8864;
inline constexpr uint8_t kPppoeVersionType = 0x11;

inline constexpr size_t kEthernetHeaderSize = 14;
inline constexpr size_t kPppoeHeaderSize = 6;
// Ethernet and PPPoE headers together; the payload starts here.
inline constexpr size_t kPppoeFrameHeaderSize = kEthernetHeaderSize + kPppoeHeaderSize;
// What the tags of one discovery frame may total.
inline constexpr size_t kMaxDiscoveryTagBytes = 1484;
inline constexpr size_t kTagHeaderSize = 4;

enum class PppoeCode : uint8_t {
  Session = 0x00,
  Padi = 0x09,
  Pado = 0x07,
  Padr = 0x19,
  Pads = 0x65,
  Padt = 0xA7,
};

enum class PppoeTag : uint16_t {
  EndOfList = 0x0000,
  ServiceName = 0x0101,
  AcName = 0x0102,
  HostUniq = 0x0103,
  AcCookie = 0x0104,
  ServiceNameError = 0x0201,
  AcSystemError = 0x0202,
  GenericError = 0x0203,
};

// A frame whose header has been checked; the views point into the received bytes.
struct PPPOE_FRAME {
  MacAddress destination;
  MacAddress source;
  uint16_t etherType;
  uint8_t code;
  uint16_t sessionId;
  ByteView payload;  // exactly as long as the header's length field says
};

enum class FrameFault : uint8_t { None, TooShort, WrongType, WrongLength };

// PPPOE_CheckHeader: at least a whole header, version and type 0x11, and as many payload bytes
// as the length field claims. Bytes after them (Ethernet padding) are ignored.
FrameFault PPPOE_CheckHeader(ByteView frame, PPPOE_FRAME& parsed);

struct DISCOVERY_TAG {
  PppoeTag type;
  ByteView value;
};

// The tags of a discovery payload, which must fill it exactly unless End-Of-List comes first.
struct DISCOVERY_TAGS {
  std::vector<ByteView> serviceNames;
  std::optional<ByteView> acName;
  std::optional<ByteView> acCookie;
  std::optional<ByteView> hostUniq;
  std::optional<PppoeTag> error;  // the first of the error tags
};
std::optional<DISCOVERY_TAGS> ParseDiscoveryTags(ByteView payload);

const char* ErrorTagName(PppoeTag tag);

// A discovery frame; a tag that would take the tags beyond their limit is left out.
Bytes BuildDiscoveryFrame(PppoeCode code, const MacAddress& destination, const MacAddress& source,
                          uint16_t sessionId, std::span<const DISCOVERY_TAG> tags);

// A session frame: the PPPoE header, the 2-byte PPP protocol, then `packet`, then zeros up to
// `payloadSize` bytes of PPPoE payload when that is longer.
Bytes PPPOE_BuildSessionHeader(const MacAddress& destination, const MacAddress& source,
                               uint16_t sessionId, uint16_t protocol, ByteView packet,
                               size_t payloadSize = 0);

// The whole Ethernet frame from what a receive reports: the addresses, the ethertype and the
// bytes after the Ethernet header. Nothing when those are shorter than a PPPoE header or than its
// length field, so that a damaged frame is dropped before anything is copied.
std::optional<Bytes> RebuildEthernetFrame(const MacAddress& destination, const MacAddress& source,
                                          uint16_t etherType, ByteView packetData);

}  // namespace qx
