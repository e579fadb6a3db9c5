// A PPPoE concentrator and PPP peer for the client's tests: it reads what the client sent and
// builds the frames a concentrator would answer with.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runtime/byte_writer.h"
#include "update/net/pppoe_client.h"

namespace qx::test {

inline constexpr MacAddress kClientMac{0x02, 0x00, 0x00, 0x00, 0x00, 0x01};
inline constexpr MacAddress kServerMac{0x02, 0x00, 0x00, 0x00, 0x00, 0xAC};
inline constexpr MacAddress kStrangerMac{0x02, 0x00, 0x00, 0x00, 0x00, 0x66};
inline constexpr uint16_t kSessionId = 0x1234;

// Records every frame and line; its magic numbers count up from a fixed start.
class ScriptedPort final : public PppoePort {
 public:
  EFI_STATUS SendFrame(ByteView frame) override {
    sent.push_back(CopyOf(frame));
    return EFI_SUCCESS;
  }
  EFI_STATUS ReceiveEtherType(uint16_t type) override {
    etherType = type;
    return EFI_SUCCESS;
  }
  uint32_t NewMagicNumber() override { return magic++; }
  void Debug(std::string line) override { lines.push_back(std::move(line)); }

  std::vector<Bytes> sent;
  std::vector<std::string> lines;
  uint16_t etherType = kEtherTypeDiscovery;
  uint32_t magic = 0x5A5A0001;
};

// What the client sent, decoded.
struct SentFrame {
  PPPOE_FRAME frame{};
  DISCOVERY_TAGS tags;
  uint16_t protocol = 0;
  PPP_PACKET packet{};
  std::vector<PPP_OPTION> options;
};

inline SentFrame Decode(const Bytes& bytes) {
  SentFrame sent;
  EXPECT_EQ(PPPOE_CheckHeader(bytes, sent.frame), FrameFault::None);
  if (sent.frame.etherType == kEtherTypeDiscovery) {
    sent.tags = ParseDiscoveryTags(sent.frame.payload).value_or(DISCOVERY_TAGS{});
    return sent;
  }
  const auto ppp = ParsePppFrame(sent.frame.payload);
  if (!ppp) return sent;
  sent.protocol = ppp->protocol;
  const auto packet = ParsePppPacket(ppp->packet);
  EXPECT_TRUE(packet);
  if (!packet) return sent;
  sent.packet = *packet;
  if (packet->code <= static_cast<uint8_t>(PppCode::ConfigureReject) || sent.protocol == kPppIpcp) {
    sent.options = ParsePppOptions(packet->data).value_or(std::vector<PPP_OPTION>{});
  }
  return sent;
}

inline Bytes Option(uint8_t type, std::initializer_list<uint8_t> value) {
  ByteWriter out;
  out.U8(type).U8(static_cast<uint8_t>(2 + value.size()));
  for (uint8_t byte : value) out.U8(byte);
  return out.Take();
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

inline Bytes Text(std::string_view text) {
  return {text.begin(), text.end()};
}

// A session frame from the concentrator.
inline Bytes Session(uint16_t protocol, uint8_t code, uint8_t identifier, ByteView data,
                     const MacAddress& source = kServerMac, uint16_t session = kSessionId) {
  return PPPOE_BuildSessionHeader(kClientMac, source, session, protocol,
                                  BuildPppPacket(code, identifier, data));
}

inline Bytes Session(uint16_t protocol, PppCode code, uint8_t identifier, ByteView data) {
  return Session(protocol, static_cast<uint8_t>(code), identifier, data);
}

// A client that has reached the session, or at least sent its first PADI.
class PppoeFixture : public ::testing::Test {
 protected:
  PppoeFixture() {
    std::strcpy(config.Login_Name, "user@example.net");
    std::strcpy(config.Login_Password, "s3cret-Pw");
  }

  PppoeClient& Client() {
    if (!client) client = std::make_unique<PppoeClient>(port, config, kClientMac);
    return *client;
  }

  SentFrame Last() {
    EXPECT_FALSE(port.sent.empty());
    return port.sent.empty() ? SentFrame{} : Decode(port.sent.back());
  }

  Bytes DiscoveryFrame(PppoeCode code, std::vector<DISCOVERY_TAG> tags, uint16_t session = 0,
                       const MacAddress& source = kServerMac,
                       const MacAddress& destination = kClientMac) {
    return BuildDiscoveryFrame(code, destination, source, session, tags);
  }

  // A good offer for the last PADI: its Host-Uniq echoed, a name and a cookie.
  std::vector<DISCOVERY_TAG> OfferTags() {
    hostUniqBytes = CopyOf(Last().tags.hostUniq.value_or(ByteView{}));
    return {{PppoeTag::ServiceName, service},
            {PppoeTag::AcName, acName},
            {PppoeTag::HostUniq, hostUniqBytes},
            {PppoeTag::AcCookie, cookie}};
  }

  void ReachSession() {
    Client().StartDiscovery();
    Client().ReceiveFrame(DiscoveryFrame(PppoeCode::Pado, OfferTags()));
    ASSERT_EQ(client->state, PppoeState::PadrSent);
    Client().ReceiveFrame(DiscoveryFrame(PppoeCode::Pads, OfferTags(), kSessionId));
    ASSERT_EQ(client->state, PppoeState::Session);
    port.sent.clear();
  }

  bool Logged(std::string_view text) const {
    for (const auto& line : port.lines) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  ScriptedPort port;
  PPPOE_CONFIG config{};
  std::unique_ptr<PppoeClient> client;
  Bytes service = Text("BIOS");
  Bytes acName = Text("concentrator-1");
  Bytes cookie = Text("cookie-42");
  Bytes hostUniqBytes;
};

}  // namespace qx::test
