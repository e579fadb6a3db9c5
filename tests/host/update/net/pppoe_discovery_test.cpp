#include "tests/host/update/net/scripted_peer.h"

namespace qx::test {
namespace {

using Discovery = PppoeFixture;

TEST_F(Discovery, PadiIsByteExact) {
  Client().StartDiscovery();
  ASSERT_EQ(port.sent.size(), 1u);
  const Bytes expected = {
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01,  // addresses
      0x88, 0x63, 0x11, 0x09, 0x00, 0x00, 0x00, 0x10,                          // PADI, 16 bytes
      0x01, 0x01, 0x00, 0x04, 'B',  'I',  'O',  'S',                           // Service-Name
      0x01, 0x03, 0x00, 0x04, 0x01, 0x00, 0x00, 0x00,                          // Host-Uniq 1
  };
  EXPECT_EQ(port.sent[0], expected);
}

TEST_F(Discovery, OfferAndConfirmationOpenTheSession) {
  Client().StartDiscovery();
  client->ReceiveFrame(DiscoveryFrame(PppoeCode::Pado, OfferTags()));
  const SentFrame padr = Last();
  EXPECT_EQ(padr.frame.code, static_cast<uint8_t>(PppoeCode::Padr));
  EXPECT_EQ(padr.frame.destination, kServerMac);
  ASSERT_TRUE(padr.tags.acCookie);
  EXPECT_TRUE(std::ranges::equal(*padr.tags.acCookie, cookie));
  ASSERT_EQ(padr.tags.serviceNames.size(), 1u);
  EXPECT_TRUE(std::ranges::equal(padr.tags.serviceNames[0], service));

  client->ReceiveFrame(DiscoveryFrame(PppoeCode::Pads, OfferTags(), kSessionId));
  EXPECT_EQ(client->state, PppoeState::Session);
  EXPECT_TRUE(client->DiscoveryEnded());
  EXPECT_EQ(client->peer.SessionId, kSessionId);
  EXPECT_EQ(port.etherType, kEtherTypeSession);
  EXPECT_EQ(client->link.lcp.State, PppState::ReqSent);

  const TELV_PPPOE_SESSION_DATA data = client->SessionData();
  const Bytes expected = {1, 0x02, 0, 0,    0,    0,    0x01, 0x02, 0,    0,    0,
                          0, 0xAC, 0, 0x64, 0x88, 0x11, 0,    0x12, 0x34, 0x21, 0};
  EXPECT_TRUE(std::ranges::equal(BytesOf(data), expected));

  // A PADT for the session ends it.
  client->ReceiveFrame(DiscoveryFrame(PppoeCode::Padt, {}, kSessionId));
  EXPECT_EQ(client->state, PppoeState::PadtReceived);
  EXPECT_EQ(client->failure, FailureReason::Discovery);
}

TEST_F(Discovery, SixPadisThenFailureEvenWhenRefusedOffersKeepComing) {
  Client().StartDiscovery();
  const std::vector<DISCOVERY_TAG> refused = {
      {PppoeTag::ServiceName, service}, {PppoeTag::AcName, acName}, {PppoeTag::GenericError, {}}};
  for (int tick = 0; tick < 10 && !client->DiscoveryEnded(); ++tick) {
    client->ReceiveFrame(DiscoveryFrame(PppoeCode::Pado, refused));
    client->PPPOE_DiscoveryTimer();
  }
  EXPECT_EQ(port.sent.size(), 6u);
  EXPECT_TRUE(client->DiscoveryEnded());
  EXPECT_EQ(client->failure, FailureReason::Discovery);
  EXPECT_EQ(client->state, PppoeState::Idle);
  // What follows carries an empty Service-Name.
  client->StartDiscovery();
  ASSERT_EQ(Last().tags.serviceNames.size(), 1u);
  EXPECT_TRUE(Last().tags.serviceNames[0].empty());
}

TEST_F(Discovery, DamagedAndForeignOffersAreDropped) {
  Client().StartDiscovery();
  const Bytes good = DiscoveryFrame(PppoeCode::Pado, OfferTags());
  const Bytes wrongUniq = {0x7F, 0, 0, 0};
  const Bytes shortUniq = {hostUniqBytes[0], 0};
  const auto without = [&](PppoeTag type) {
    auto tags = OfferTags();
    std::erase_if(tags, [type](const DISCOVERY_TAG& tag) { return tag.type == type; });
    return DiscoveryFrame(PppoeCode::Pado, tags);
  };
  const auto with = [&](PppoeTag type, ByteView value) {
    auto tags = OfferTags();
    for (auto& tag : tags) {
      if (tag.type == type) tag.value = value;
    }
    return DiscoveryFrame(PppoeCode::Pado, tags);
  };
  const auto patched = [&](size_t offset, uint8_t value) {
    Bytes frame = good;
    frame[offset] = value;
    return frame;
  };
  const Bytes otherService = Text("BIOT");
  struct Case {
    const char* name;
    Bytes frame;
  };
  const Case cases[] = {
      {"shorter than a header", Bytes(good.begin(), good.begin() + 19)},
      {"wrong version", patched(14, 0x12)},
      {"length beyond the frame", Bytes(good.begin(), good.end() - 1)},
      {"a tag beyond the payload", patched(19, static_cast<uint8_t>(good[19] - 2))},
      {"to the broadcast address",
       DiscoveryFrame(PppoeCode::Pado, OfferTags(), 0, kServerMac, kBroadcastMac)},
      {"with a session id", DiscoveryFrame(PppoeCode::Pado, OfferTags(), 7)},
      {"without Host-Uniq", without(PppoeTag::HostUniq)},
      {"without AC-Name", without(PppoeTag::AcName)},
      {"without Service-Name", without(PppoeTag::ServiceName)},
      {"another Host-Uniq", with(PppoeTag::HostUniq, wrongUniq)},
      {"a short Host-Uniq", with(PppoeTag::HostUniq, shortUniq)},
      {"another Service-Name", with(PppoeTag::ServiceName, otherService)},
      {"a PADS before any offer", DiscoveryFrame(PppoeCode::Pads, OfferTags(), kSessionId)},
      {"an unknown code", DiscoveryFrame(static_cast<PppoeCode>(0x55), OfferTags())},
  };
  for (const Case& c : cases) {
    port.sent.clear();
    client->ReceiveFrame(c.frame);
    EXPECT_EQ(client->state, PppoeState::PadiSent) << c.name;
    EXPECT_TRUE(port.sent.empty()) << c.name;
  }
  client->ReceiveFrame(good);
  EXPECT_EQ(client->state, PppoeState::PadrSent);
}

TEST_F(Discovery, ConfirmationsAndTerminationsComeOnlyFromTheConcentrator) {
  Client().StartDiscovery();
  client->ReceiveFrame(DiscoveryFrame(PppoeCode::Pado, OfferTags()));
  client->ReceiveFrame(DiscoveryFrame(PppoeCode::Pads, OfferTags(), kSessionId, kStrangerMac));
  EXPECT_EQ(client->state, PppoeState::PadrSent);
  EXPECT_TRUE(Logged("Packet not from expected server"));

  // An error PADS leaves the PADR to be sent again, six times in all.
  const std::vector<DISCOVERY_TAG> error = {{PppoeTag::ServiceName, service},
                                            {PppoeTag::HostUniq, hostUniqBytes},
                                            {PppoeTag::AcSystemError, {}}};
  for (int tick = 0; tick < 10 && !client->DiscoveryEnded(); ++tick) {
    client->ReceiveFrame(DiscoveryFrame(PppoeCode::Pads, error));
    client->PPPOE_DiscoveryTimer();
  }
  EXPECT_EQ(client->failure, FailureReason::Discovery);
  EXPECT_EQ(std::ranges::count_if(port.sent, [](const Bytes& frame) { return frame[15] == 0x19; }),
            6);
}

TEST_F(Discovery, ConfirmationForAnotherServiceIsEndedWithPadt) {
  Client().StartDiscovery();
  client->ReceiveFrame(DiscoveryFrame(PppoeCode::Pado, OfferTags()));
  auto tags = OfferTags();
  const Bytes other = Text("OTHER");
  tags[0].value = other;
  client->ReceiveFrame(DiscoveryFrame(PppoeCode::Pads, tags, kSessionId));
  EXPECT_EQ(client->failure, FailureReason::Discovery);
  EXPECT_EQ(client->state, PppoeState::Idle);
  const SentFrame padt = Last();
  EXPECT_EQ(padt.frame.code, static_cast<uint8_t>(PppoeCode::Padt));
  EXPECT_EQ(padt.frame.sessionId, kSessionId);
  EXPECT_EQ(padt.frame.destination, kServerMac);
}

TEST(PppoeFrames, ReceivedFramesAreRebuiltOnlyWhenTheirLengthFits) {
  const Bytes header = {0x11, 0x00, 0x12, 0x34, 0x00, 0x04};
  const Bytes whole = Join({header, {0xC0, 0x21, 0xAA, 0xBB}, {0, 0, 0}});
  const auto frame = RebuildEthernetFrame(kClientMac, kServerMac, kEtherTypeSession, whole);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->size(), kPppoeFrameHeaderSize + 4);  // the padding is left behind
  EXPECT_EQ((*frame)[12], 0x88);
  const ByteView damaged[] = {ByteView(whole).first(5), ByteView(whole).first(9), {}};
  for (ByteView bytes : damaged) {
    EXPECT_FALSE(RebuildEthernetFrame(kClientMac, kServerMac, kEtherTypeSession, bytes));
  }
}

TEST(PppoeFrames, TagsStayWithinTheirLimit) {
  const Bytes big(1400, 0xCC);
  const Bytes name = Text("BIOS");
  const DISCOVERY_TAG tags[] = {
      {PppoeTag::AcCookie, big}, {PppoeTag::AcCookie, big}, {PppoeTag::ServiceName, name}};
  const Bytes frame = BuildDiscoveryFrame(PppoeCode::Padr, kServerMac, kClientMac, 0, tags);
  EXPECT_EQ(frame.size(), kPppoeFrameHeaderSize + 1404 + 8);
  PPPOE_FRAME parsed{};
  ASSERT_EQ(PPPOE_CheckHeader(frame, parsed), FrameFault::None);
  EXPECT_LE(parsed.payload.size(), kMaxDiscoveryTagBytes);
}

}  // namespace
}  // namespace qx::test
