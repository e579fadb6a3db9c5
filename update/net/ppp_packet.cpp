#include "update/net/ppp_packet.h"

#include <bearssl_hash.h>

#include "runtime/byte_reader.h"
#include "runtime/byte_writer.h"

namespace qx {

std::optional<PPP_FRAME> ParsePppFrame(ByteView payload) {
  constexpr uint8_t kCompressedBit = 0x01;
  ByteReader in(payload);
  const uint8_t first = in.U8();
  if (!in.Ok()) return std::nullopt;
  if (first & kCompressedBit) return PPP_FRAME{first, in.Rest()};
  const uint8_t second = in.U8();
  if (!in.Ok()) return std::nullopt;
  return PPP_FRAME{static_cast<uint16_t>(first << 8 | second), in.Rest()};
}

std::optional<PPP_PACKET> ParsePppPacket(ByteView packet) {
  ByteReader in(packet);
  PPP_PACKET parsed{};
  parsed.code = in.U8();
  parsed.identifier = in.U8();
  parsed.length = in.BigU16();
  if (!in.Ok() || parsed.length < kPppHeaderSize) return std::nullopt;
  parsed.data = in.Bytes(parsed.length - kPppHeaderSize);
  if (!in.Ok()) return std::nullopt;
  parsed.whole = packet.first(parsed.length);
  return parsed;
}

Bytes BuildPppPacket(uint8_t code, uint8_t identifier, ByteView data) {
  ByteWriter out;
  out.U8(code).U8(identifier).BigU16(static_cast<uint16_t>(kPppHeaderSize + data.size()));
  return out.Append(data).Take();
}

std::optional<std::vector<PPP_OPTION>> ParsePppOptions(ByteView data) {
  std::vector<PPP_OPTION> options;
  ByteReader in(data);
  while (!in.AtEnd()) {
    const size_t start = in.Position();
    const uint8_t type = in.U8();
    const uint8_t length = in.U8();
    if (!in.Ok() || length < kOptionHeaderSize) return std::nullopt;
    const ByteView value = in.Bytes(length - kOptionHeaderSize);
    if (!in.Ok()) return std::nullopt;
    options.push_back({type, value, data.subspan(start, length)});
  }
  return options;
}

Md5Digest ChapResponseValue(uint8_t identifier, ByteView secret, ByteView challenge) {
  br_md5_context context;
  br_md5_init(&context);
  br_md5_update(&context, &identifier, 1);
  br_md5_update(&context, secret.data(), secret.size());
  br_md5_update(&context, challenge.data(), challenge.size());
  Md5Digest digest{};
  br_md5_out(&context, digest.data());
  // The context has seen the secret.
  Wipe(WritableBytesOf(context));
  return digest;
}

}  // namespace qx
