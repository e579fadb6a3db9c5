#include "board/network/session_frames.h"

#include <cstring>

#include "runtime/byte_reader.h"
#include "runtime/byte_writer.h"

namespace qx {
namespace {

constexpr size_t kMacSize = 6;
constexpr size_t kIpv4Size = 4;
constexpr uint16_t kArpHardwareEthernet = 1;
constexpr uint16_t kArpRequest = 1;
constexpr uint16_t kArpReply = 2;

ByteView Mac(const uint8_t (&mac)[kMacSize]) {
  return {mac, kMacSize};
}

bool SameBytes(ByteView a, ByteView b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

uint16_t SessionId(const TELV_PPPOE_SESSION_DATA& session) {
  return static_cast<uint16_t>(session.SessionId[0] << 8 | session.SessionId[1]);
}

void WriteEthernetHeader(ByteWriter& out, ByteView destination, ByteView source,
                         uint16_t etherType) {
  out.Append(destination).Append(source).BigU16(etherType);
}

}  // namespace

std::optional<Bytes> WrapIpv4(const TELV_PPPOE_SESSION_DATA& session, ByteView packet) {
  if (packet.empty() || packet.size() > kSessionMtu) return std::nullopt;
  ByteWriter out;
  WriteEthernetHeader(out, Mac(session.ServerMac), Mac(session.ClientMac), session.EtherType);
  out.U8(session.VersionType).U8(session.Code).BigU16(SessionId(session));
  out.BigU16(static_cast<uint16_t>(sizeof session.PppProtocol + packet.size()));
  out.BigU16(session.PppProtocol).Append(packet);
  return out.Take();
}

std::optional<ByteView> UnwrapIpv4(const TELV_PPPOE_SESSION_DATA& session, ByteView frame) {
  ByteReader in(frame);
  in.Skip(kMacSize);
  const ByteView source = in.Bytes(kMacSize);
  const uint16_t etherType = in.BigU16();
  const uint8_t versionType = in.U8();
  const uint8_t code = in.U8();
  const uint16_t sessionId = in.BigU16();
  const uint16_t length = in.BigU16();
  const uint16_t protocol = in.BigU16();
  if (!in.Ok() || length < sizeof protocol || !SameBytes(source, Mac(session.ServerMac)) ||
      etherType != session.EtherType || versionType != session.VersionType ||
      code != session.Code || sessionId != SessionId(session) || protocol != session.PppProtocol) {
    return std::nullopt;
  }
  const ByteView packet = in.Bytes(length - sizeof protocol);
  if (!in.Ok() || packet.empty()) return std::nullopt;
  return packet;
}

std::optional<Bytes> AnswerArp(const TELV_PPPOE_SESSION_DATA& session, ByteView request) {
  ByteReader in(request);
  const uint16_t hardware = in.BigU16();
  const uint16_t protocol = in.BigU16();
  const uint8_t hardwareSize = in.U8();
  const uint8_t protocolSize = in.U8();
  const uint16_t operation = in.BigU16();
  const ByteView senderMac = in.Bytes(kMacSize);
  const ByteView senderIp = in.Bytes(kIpv4Size);
  in.Skip(kMacSize);
  const ByteView targetIp = in.Bytes(kIpv4Size);
  if (!in.Ok() || hardware != kArpHardwareEthernet || protocol != kEtherTypeIpv4 ||
      hardwareSize != kMacSize || protocolSize != kIpv4Size || operation != kArpRequest ||
      SameBytes(senderIp, targetIp)) {
    return std::nullopt;
  }
  ByteWriter out;
  WriteEthernetHeader(out, senderMac, Mac(session.ServerMac), kEtherTypeArp);
  out.BigU16(kArpHardwareEthernet).BigU16(kEtherTypeIpv4).U8(kMacSize).U8(kIpv4Size);
  out.BigU16(kArpReply).Append(Mac(session.ServerMac)).Append(targetIp);
  out.Append(senderMac).Append(senderIp);
  return out.Take();
}

Bytes EthernetFrameFromServer(const TELV_PPPOE_SESSION_DATA& session, uint16_t etherType,
                              ByteView payload) {
  ByteWriter out;
  WriteEthernetHeader(out, Mac(session.ClientMac), Mac(session.ServerMac), etherType);
  return out.Append(payload).Take();
}

}  // namespace qx
