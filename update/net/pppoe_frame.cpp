#include "update/net/pppoe_frame.h"

#include "runtime/byte_reader.h"
#include "runtime/byte_writer.h"

namespace qx {
namespace {

MacAddress ReadMac(ByteReader& in) {
  MacAddress mac{};
  CopyBytes(mac, in.Bytes(kMacSize));
  return mac;
}

void WriteHeader(ByteWriter& out, const MacAddress& destination, const MacAddress& source,
                 uint16_t etherType, PppoeCode code, uint16_t sessionId, size_t payloadSize) {
  out.Append(destination).Append(source).BigU16(etherType);
  out.U8(kPppoeVersionType).U8(static_cast<uint8_t>(code)).BigU16(sessionId);
  out.BigU16(static_cast<uint16_t>(payloadSize));
}

bool IsErrorTag(PppoeTag tag) {
  return tag == PppoeTag::ServiceNameError || tag == PppoeTag::AcSystemError ||
         tag == PppoeTag::GenericError;
}

// Appends one tag, unless it would take the tags beyond their limit.
void PPPOE_AddTag(ByteWriter& tags, const DISCOVERY_TAG& tag) {
  if (!FitsInside(tags.Size(), kTagHeaderSize + tag.value.size(), kMaxDiscoveryTagBytes)) return;
  tags.BigU16(static_cast<uint16_t>(tag.type)).BigU16(static_cast<uint16_t>(tag.value.size()));
  tags.Append(tag.value);
}

}  // namespace

FrameFault PPPOE_CheckHeader(ByteView frame, PPPOE_FRAME& parsed) {
  if (frame.size() < kPppoeFrameHeaderSize) return FrameFault::TooShort;
  ByteReader in(frame);
  parsed.destination = ReadMac(in);
  parsed.source = ReadMac(in);
  parsed.etherType = in.BigU16();
  if (in.U8() != kPppoeVersionType) return FrameFault::WrongType;
  parsed.code = in.U8();
  parsed.sessionId = in.BigU16();
  const uint16_t length = in.BigU16();
  parsed.payload = in.Bytes(length);
  return in.Ok() ? FrameFault::None : FrameFault::WrongLength;
}

std::optional<DISCOVERY_TAGS> ParseDiscoveryTags(ByteView payload) {
  DISCOVERY_TAGS tags;
  ByteReader in(payload);
  while (!in.AtEnd()) {
    const auto type = static_cast<PppoeTag>(in.BigU16());
    const uint16_t length = in.BigU16();
    const ByteView value = in.Bytes(length);
    if (!in.Ok()) return std::nullopt;
    if (type == PppoeTag::EndOfList && length == 0) break;
    if (type == PppoeTag::ServiceName) tags.serviceNames.push_back(value);
    if (type == PppoeTag::AcName && !tags.acName) tags.acName = value;
    if (type == PppoeTag::AcCookie && !tags.acCookie) tags.acCookie = value;
    if (type == PppoeTag::HostUniq && !tags.hostUniq) tags.hostUniq = value;
    if (IsErrorTag(type) && !tags.error) tags.error = type;
  }
  return tags;
}

const char* ErrorTagName(PppoeTag tag) {
  switch (tag) {
    case PppoeTag::ServiceNameError: return "Service-Name-Error";
    case PppoeTag::AcSystemError: return "AC-System-Error";
    default: return "Generic-Error";
  }
}

Bytes BuildDiscoveryFrame(PppoeCode code, const MacAddress& destination, const MacAddress& source,
                          uint16_t sessionId, std::span<const DISCOVERY_TAG> tags) {
  ByteWriter body;
  for (const DISCOVERY_TAG& tag : tags) PPPOE_AddTag(body, tag);
  ByteWriter out;
  WriteHeader(out, destination, source, kEtherTypeDiscovery, code, sessionId, body.Size());
  out.Append(body.Written());
  return out.Take();
}

Bytes PPPOE_BuildSessionHeader(const MacAddress& destination, const MacAddress& source,
                               uint16_t sessionId, uint16_t protocol, ByteView packet,
                               size_t payloadSize) {
  constexpr size_t kProtocolSize = 2;
  const size_t contentSize = kProtocolSize + packet.size();
  const size_t size = payloadSize > contentSize ? payloadSize : contentSize;
  ByteWriter out;
  WriteHeader(out, destination, source, kEtherTypeSession, PppoeCode::Session, sessionId, size);
  out.BigU16(protocol).Append(packet).Zeros(size - contentSize);
  return out.Take();
}

std::optional<Bytes> RebuildEthernetFrame(const MacAddress& destination, const MacAddress& source,
                                          uint16_t etherType, ByteView packetData) {
  constexpr size_t kLengthOffset = 4;
  ByteReader in(packetData, kLengthOffset);
  const uint16_t length = in.BigU16();
  if (!in.Ok() || !FitsInside(kPppoeHeaderSize, length, packetData.size())) return std::nullopt;
  ByteWriter out;
  out.Append(destination).Append(source).BigU16(etherType);
  out.Append(packetData.first(kPppoeHeaderSize + length));
  return out.Take();
}

}  // namespace qx
