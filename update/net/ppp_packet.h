// PPP packets inside a PPPoE session: the protocol field, the code-identifier-length header that
// LCP, PAP, CHAP and IPCP share, configuration options, and the CHAP response value. Codecs only.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "runtime/bytes.h"

namespace qx {

enum PppProtocol : uint16_t {
  kPppIpv4 = 0x0021,
  kPppIpcp = 0x8021,
  kPppLcp = 0xC021,
  kPppPap = 0xC023,
  kPppChap = 0xC223,
};

enum class PppCode : uint8_t {
  ConfigureRequest = 1,
  ConfigureAck = 2,
  ConfigureNak = 3,
  ConfigureReject = 4,
  TerminateRequest = 5,
  TerminateAck = 6,
  CodeReject = 7,
  ProtocolReject = 8,
  EchoRequest = 9,
  EchoReply = 10,
  DiscardRequest = 11,
};
inline constexpr uint8_t kLastLcpCode = 11;

inline constexpr size_t kPppHeaderSize = 4;
inline constexpr size_t kOptionHeaderSize = 2;

// The PPP protocol field and what follows it. A protocol whose first byte is odd came in the
// compressed one-byte form.
struct PPP_FRAME {
  uint16_t protocol;
  ByteView packet;
};
std::optional<PPP_FRAME> ParsePppFrame(ByteView payload);

struct PPP_PACKET {
  uint8_t code;
  uint8_t identifier;
  uint16_t length;  // of header and data
  ByteView data;
  ByteView whole;  // header and data, without any padding that followed
};
// Nothing unless the length field covers the header and lies inside the bytes.
std::optional<PPP_PACKET> ParsePppPacket(ByteView packet);

Bytes BuildPppPacket(uint8_t code, uint8_t identifier, ByteView data);

struct PPP_OPTION {
  uint8_t type;
  ByteView value;
  ByteView whole;
};
// Nothing when an option's length is below its own header or runs past the data.
std::optional<std::vector<PPP_OPTION>> ParsePppOptions(ByteView data);

inline constexpr size_t kMd5Size = 16;
using Md5Digest = std::array<uint8_t, kMd5Size>;

// Clears memory that held the password, in a way that the compiler keeps.
inline void Wipe(ByteSpan bytes) {
  volatile uint8_t* memory = bytes.data();
  for (size_t i = 0; i < bytes.size(); ++i) memory[i] = 0;
}

// The CHAP MD5 response: MD5 over the identifier, the secret and the challenge.
Md5Digest ChapResponseValue(uint8_t identifier, ByteView secret, ByteView challenge);

}  // namespace qx
