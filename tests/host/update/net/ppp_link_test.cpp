#include "runtime/byte_reader.h"
#include "tests/host/update/net/scripted_peer.h"

namespace qx::test {
namespace {

constexpr uint8_t kMru = 1, kAuth = 3, kQuality = 4, kMagic = 5, kPfc = 7, kAcfc = 8;
constexpr uint8_t kAddress = 3, kCompression = 2, kDns1 = 129, kDns2 = 131;
const Bytes kPeerMagic = Option(kMagic, {0xCA, 0xFE, 0xBA, 0xBE});
const Bytes kPeerMru = Option(kMru, {0x05, 0xD4});
const Bytes kPap = Option(kAuth, {0xC0, 0x23});
const Bytes kChapMd5 = Option(kAuth, {0xC2, 0x23, 0x05});

uint32_t Big32(ByteView bytes) {
  ByteReader in(bytes);
  return in.BigU32();
}

class PppSession : public PppoeFixture {
 protected:
  // The session up to the client's first LCP request.
  void Start() {
    ReachSession();
    ASSERT_EQ(Client().StartSession(), EFI_SUCCESS);
    const SentFrame request = Last();
    ASSERT_EQ(request.protocol, kPppLcp);
    ASSERT_EQ(request.packet.code, static_cast<uint8_t>(PppCode::ConfigureRequest));
    lcpRequest = request.packet.identifier;
    ASSERT_EQ(request.options.size(), 2u);
    magic = Big32(request.options[1].value);
  }

  void Receive(const Bytes& frame) { client->ReceiveFrame(frame); }

  // The peer asks for `options` and acks the client's request.
  void OpenLcp(const Bytes& options) {
    Start();
    Receive(Session(kPppLcp, PppCode::ConfigureRequest, 1, options));
    ASSERT_EQ(Last().packet.code, static_cast<uint8_t>(PppCode::ConfigureAck));
    Receive(Session(kPppLcp, PppCode::ConfigureAck, lcpRequest, {}));
    ASSERT_EQ(client->link.lcp.State, PppState::Opened);
  }

  // The peer's IPCP request, first with a compression option that the client refuses.
  void PeerIpcpRequest() {
    const Bytes address = Option(kAddress, {10, 0, 0, 1});
    Receive(Session(kPppIpcp, PppCode::ConfigureRequest, 1,
                    Join({address, Option(kCompression, {0x00, 0x2D, 0x0F, 0x01})})));
    EXPECT_EQ(Last().packet.code, static_cast<uint8_t>(PppCode::ConfigureReject));
    EXPECT_EQ(Last().options.size(), 1u);
    const size_t before = port.sent.size();
    Receive(Session(kPppIpcp, PppCode::ConfigureRequest, 2, address));
    ASSERT_GT(port.sent.size(), before);
    EXPECT_EQ(Decode(port.sent[before]).packet.code, static_cast<uint8_t>(PppCode::ConfigureAck));
  }

  // The client's IPCP request is Nak'ed with the addresses, asked again and acked.
  void AssignAddresses() {
    SentFrame request = Last();
    ASSERT_EQ(request.protocol, kPppIpcp);
    ASSERT_EQ(request.packet.code, static_cast<uint8_t>(PppCode::ConfigureRequest));
    ASSERT_EQ(request.packet.length, 22);
    const Bytes nak = Join({Option(kAddress, {10, 0, 0, 77}), Option(kDns1, {192, 0, 2, 53}),
                            Option(kDns2, {192, 0, 2, 54})});
    Receive(Session(kPppIpcp, PppCode::ConfigureNak, request.packet.identifier, nak));
    request = Last();
    ASSERT_EQ(request.packet.code, static_cast<uint8_t>(PppCode::ConfigureRequest));
    EXPECT_TRUE(std::ranges::equal(request.packet.data, nak));
    Receive(Session(kPppIpcp, PppCode::ConfigureAck, request.packet.identifier, nak));
  }

  uint8_t lcpRequest = 0;
  uint32_t magic = 0;
};

TEST_F(PppSession, LcpRequestIsByteExact) {
  Start();
  const Bytes expected = {
      0x02, 0x00, 0x00, 0x00, 0x00, 0xAC, 0x02, 0x00, 0x00, 0x00,
      0x00, 0x01, 0x88, 0x64, 0x11, 0x00, 0x12, 0x34, 0x00, 0x10,  // session 0x1234, 16 bytes
      0xC0, 0x21, 0x01, 0x01, 0x00, 0x0E,  // LCP Configure-Request 1, 14 bytes
      0x01, 0x04, 0x05, 0xD4,              // MRU 1492
      0x05, 0x06, 0x5A, 0x5A, 0x00, 0x02,  // the magic number drawn for it
  };
  EXPECT_EQ(port.sent.back(), expected);
}

struct AuthCase {
  const char* name;
  Bytes option;
};

class Negotiation : public PppSession, public ::testing::WithParamInterface<AuthCase> {};

TEST_P(Negotiation, ReachesIpcpOpenedWithTheOfferedAddresses) {
  const Bytes& auth = GetParam().option;
  OpenLcp(auth.empty() ? Join({kPeerMru, kPeerMagic}) : Join({kPeerMru, auth, kPeerMagic}));

  if (auth == kPap) {
    const SentFrame request = Last();
    const Bytes expected = Join({{16}, Text("user@example.net"), {9}, Text("s3cret-Pw")});
    ASSERT_EQ(request.protocol, kPppPap);
    EXPECT_TRUE(std::ranges::equal(request.packet.data, expected));
    EXPECT_EQ(request.packet.length, 6 + 16 + 9);
    Receive(Session(kPppPap, 2, request.packet.identifier, {}));
    PeerIpcpRequest();
  } else if (auth == kChapMd5) {
    const Bytes challenge = Join({{16}, Bytes(16, 0x3C), Text("ac")});
    const size_t before = port.sent.size();
    Receive(Session(kPppChap, 1, 0x42, challenge));
    const SentFrame response = Last();
    ASSERT_EQ(port.sent.size(), before + 1);
    EXPECT_EQ(response.protocol, kPppChap);
    EXPECT_EQ(response.packet.identifier, 0x42);
    const Md5Digest value = ChapResponseValue(0x42, Text("s3cret-Pw"), Bytes(16, 0x3C));
    EXPECT_TRUE(std::ranges::equal(
        response.packet.data,
        Join({{16}, Bytes(value.begin(), value.end()), Text("user@example.net")})));
    Receive(Session(kPppChap, 3, 0x42, Text("Welcome")));
    PeerIpcpRequest();
  } else {
    // Without authentication the client's IPCP request follows LCP at once.
    EXPECT_EQ(Last().protocol, kPppIpcp);
  }
  AssignAddresses();
  if (auth.empty()) PeerIpcpRequest();

  ASSERT_TRUE(client->SessionResult());
  EXPECT_EQ(*client->SessionResult(), EFI_SUCCESS);
  EXPECT_EQ(client->LocalAddress(), (Ipv4Address{10, 0, 0, 77}));
  EXPECT_EQ(client->DnsAddress(), (Ipv4Address{192, 0, 2, 53}));
  EXPECT_EQ(client->link.ipcp.State, PppState::Opened);

  // A later request of the peer does not replace the assigned address.
  Receive(Session(kPppIpcp, PppCode::ConfigureRequest, 3, Option(kAddress, {10, 0, 0, 1})));
  EXPECT_EQ(client->LocalAddress(), (Ipv4Address{10, 0, 0, 77}));

  // An ordinary server's echo requests are answered with the magic number that the peer saw.
  Receive(Session(kPppLcp, PppCode::EchoRequest, 9, Join({kPeerMagic, Text("ping")})));
  const SentFrame echo = Last();
  EXPECT_EQ(echo.packet.code, static_cast<uint8_t>(PppCode::EchoReply));
  EXPECT_EQ(echo.packet.identifier, 9);
  EXPECT_EQ(Big32(echo.packet.data), magic);
  EXPECT_FALSE(Logged("s3cret"));
}

INSTANTIATE_TEST_SUITE_P(Authentication, Negotiation,
                         ::testing::Values(AuthCase{"Pap", kPap}, AuthCase{"ChapMd5", kChapMd5},
                                           AuthCase{"None", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PppSession, RefusedAccountEndsInPadtAndFailure) {
  struct Case {
    Bytes option;
    Bytes refusal;
    FailureReason reason;
  };
  const Case cases[] = {
      {kPap, Session(kPppPap, 3, 1, Text("\x0ewrong password")), FailureReason::Pap},
      {kChapMd5, Session(kPppChap, 4, 1, Text("no")), FailureReason::Chap},
  };
  for (const Case& c : cases) {
    port = {};
    client.reset();
    OpenLcp(Join({c.option, kPeerMagic}));
    if (c.option == kPap)
      Receive(Session(kPppPap, 3, Last().packet.identifier, {}));
    else
      Receive(c.refusal);
    ASSERT_TRUE(client->SessionResult());
    EXPECT_EQ(*client->SessionResult(), EFI_INVALID_PARAMETER);
    EXPECT_EQ(client->failure, c.reason);
    EXPECT_EQ(Last().frame.code, static_cast<uint8_t>(PppoeCode::Padt));
    EXPECT_EQ(Last().frame.sessionId, kSessionId);
  }
}

TEST_F(PppSession, SilentPeerFailsWithinTheStepLimit) {
  Start();
  for (uint32_t tick = 0; tick <= kSessionStepTicks && !client->SessionResult(); ++tick) {
    client->PPPOE_DiscoveryTimer();
  }
  ASSERT_TRUE(client->SessionResult());
  EXPECT_EQ(*client->SessionResult(), EFI_TIMEOUT);
  EXPECT_EQ(client->failure, FailureReason::Lcp);
  EXPECT_EQ(Last().frame.code, static_cast<uint8_t>(PppoeCode::Padt));
}

TEST_F(PppSession, PeerOptionsAreAckedNakedOrRejected) {
  struct Case {
    const char* name;
    Bytes options;
    PppCode answer;
    Bytes expected;  // the answer's options; empty: the request echoed
  };
  const Bytes quality = Option(kQuality, {0xC0, 0x25, 0, 0, 0, 10});
  const Case cases[] = {
      {"ordinary",
       Join({kPeerMru, kPap, kPeerMagic, Option(kPfc, {}), Option(kAcfc, {})}),
       PppCode::ConfigureAck,
       {}},
      {"unknown authentication", Option(kAuth, {0xC0, 0x25}), PppCode::ConfigureNak,
       Option(kAuth, {0xC0, 0x23})},
      {"CHAP without MD5", Option(kAuth, {0xC2, 0x23, 0x80}), PppCode::ConfigureNak,
       Option(kAuth, {0xC2, 0x23, 0x05})},
      {"quality protocol", Join({kPeerMru, quality}), PppCode::ConfigureReject, quality},
      {"Nak before Reject", Join({quality, Option(kAuth, {0xC0, 0x25})}), PppCode::ConfigureNak,
       Option(kAuth, {0xC0, 0x23})},
  };
  for (const Case& c : cases) {
    port = {};
    client.reset();
    Start();
    Receive(Session(kPppLcp, PppCode::ConfigureRequest, 5, c.options));
    const SentFrame answer = Last();
    EXPECT_EQ(answer.packet.code, static_cast<uint8_t>(c.answer)) << c.name;
    EXPECT_EQ(answer.packet.identifier, 5) << c.name;
    const Bytes& expected = c.expected.empty() ? c.options : c.expected;
    EXPECT_TRUE(std::ranges::equal(answer.packet.data, expected)) << c.name;
  }

  // A peer that shows the client its own magic number is looped back: Nak with another one.
  port = {};
  client.reset();
  Start();
  const Bytes looped = Option(
      kMagic, {uint8_t(magic >> 24), uint8_t(magic >> 16), uint8_t(magic >> 8), uint8_t(magic)});
  Receive(Session(kPppLcp, PppCode::ConfigureRequest, 6, looped));
  const SentFrame nak = Last();
  EXPECT_EQ(nak.packet.code, static_cast<uint8_t>(PppCode::ConfigureNak));
  ASSERT_EQ(nak.options.size(), 1u);
  EXPECT_NE(Big32(nak.options[0].value), magic);
}

TEST_F(PppSession, DamagedPacketsAreDroppedAndAnswersStayWithinTheMru) {
  Start();
  struct Case {
    const char* name;
    Bytes frame;
  };
  const Bytes header = {0x01, 0x07};
  const auto raw = [](ByteView packet) {
    return PPPOE_BuildSessionHeader(kClientMac, kServerMac, kSessionId, kPppLcp, packet);
  };
  const Case cases[] = {
      {"an option of length 0", Session(kPppLcp, PppCode::ConfigureRequest, 1, Bytes{0x05, 0x00})},
      {"an option beyond the packet",
       Session(kPppLcp, PppCode::ConfigureRequest, 1, Bytes{0x05, 0x08, 1, 2, 3, 4})},
      {"a length beyond the frame", raw(Join({header, {0x00, 0x40}, Bytes(8, 0)}))},
      {"a length below the header", raw(Join({header, {0x00, 0x02}}))},
      {"a header cut short", raw(header)},
      {"an echo request without a magic number",
       Session(kPppLcp, PppCode::EchoRequest, 1, Bytes{1, 2})},
      {"a one-byte protocol of no use",
       PPPOE_BuildSessionHeader(kClientMac, kServerMac, kSessionId, 0x21, {})},
      {"another session", Session(kPppLcp, 1, 1, kPeerMagic, kServerMac, 0x4321)},
      {"another sender", Session(kPppLcp, 1, 1, kPeerMagic, kStrangerMac)},
  };
  for (const Case& c : cases) {
    port.sent.clear();
    Receive(c.frame);
    EXPECT_TRUE(port.sent.empty()) << c.name;
    EXPECT_EQ(client->link.lcp.State, PppState::ReqSent) << c.name;
  }

  // Rejections of oversized packets are cut to the MRU.
  const Bytes huge(1600, 0xEE);
  const Bytes rejected[] = {
      Session(kPppLcp, 0x20, 1, huge),
      PPPOE_BuildSessionHeader(kClientMac, kServerMac, kSessionId, 0x8057,
                               BuildPppPacket(1, 3, huge)),
  };
  const PppCode answers[] = {PppCode::CodeReject, PppCode::ProtocolReject};
  for (size_t i = 0; i < std::size(rejected); ++i) {
    port.sent.clear();
    Receive(rejected[i]);
    ASSERT_EQ(port.sent.size(), 1u);
    const SentFrame answer = Last();
    EXPECT_EQ(answer.packet.code, static_cast<uint8_t>(answers[i]));
    EXPECT_LE(answer.packet.length, kPppoeMru);
    EXPECT_LE(port.sent[0].size(), kPppoeFrameHeaderSize + 2 + kPppoeMru);
  }
}

TEST_F(PppSession, CodeRejectOfAnEchoInOpenedTerminates) {
  OpenLcp(kPeerMagic);
  Receive(Session(kPppLcp, PppCode::CodeReject, 4, Bytes{9, 1, 0, 8, 0, 0, 0, 0}));
  EXPECT_EQ(Last().packet.code, static_cast<uint8_t>(PppCode::TerminateRequest));
  EXPECT_EQ(Last().frame.payload.size(), kLcpRequestLength + 2u);
  EXPECT_EQ(client->link.lcp.State, PppState::Stopping);
}

TEST_F(PppSession, AnOpenLinkIsClosedByLcpBeforeThePadtEndsTheSession) {
  for (const bool opened : {true, false}) {
    port = {};
    client.reset();
    if (opened) {
      OpenLcp(kPeerMagic);
    } else {
      Start();
    }
    port.sent.clear();
    client->PPPOETerminate();
    ASSERT_EQ(port.sent.size(), opened ? 2u : 1u) << opened;
    if (opened) {
      const SentFrame close = Decode(port.sent[0]);
      EXPECT_EQ(close.protocol, kPppLcp);
      EXPECT_EQ(close.packet.code, static_cast<uint8_t>(PppCode::TerminateRequest));
      EXPECT_EQ(client->link.lcp.State, PppState::Closing);
    }
    EXPECT_EQ(Last().frame.code, static_cast<uint8_t>(PppoeCode::Padt)) << opened;
    EXPECT_EQ(Last().frame.sessionId, kSessionId) << opened;
  }
}

TEST_F(PppSession, RejectedDnsOptionsAreDroppedAndARejectedAddressIsFatal) {
  OpenLcp(kPeerMagic);
  const SentFrame first = Last();
  ASSERT_EQ(first.protocol, kPppIpcp);
  Receive(Session(kPppIpcp, PppCode::ConfigureReject, first.packet.identifier,
                  Join({Option(kDns1, {0, 0, 0, 0}), Option(kDns2, {0, 0, 0, 0})})));
  const SentFrame second = Last();
  EXPECT_EQ(second.packet.code, static_cast<uint8_t>(PppCode::ConfigureRequest));
  EXPECT_EQ(second.packet.length, 10);
  EXPECT_NE(second.packet.identifier, first.packet.identifier);

  Receive(Session(kPppIpcp, PppCode::ConfigureReject, second.packet.identifier,
                  Option(kAddress, {0, 0, 0, 0})));
  EXPECT_EQ(client->link.ipcp.State, PppState::Stopped);
  client->PPPOE_DiscoveryTimer();
  ASSERT_TRUE(client->SessionResult());
  EXPECT_EQ(*client->SessionResult(), EFI_UNSUPPORTED);
}

TEST_F(PppSession, AuthenticationChoiceIsForgottenBetweenLinks) {
  OpenLcp(Join({kChapMd5, kPeerMagic}));
  EXPECT_EQ(client->link.authChoice, AuthChoice::Chap);
  client->PPPOETerminate();
  port = {};
  service.clear();  // the name is released with the old link
  client->StartDiscovery();
  client->ReceiveFrame(DiscoveryFrame(PppoeCode::Pado, OfferTags()));
  client->ReceiveFrame(DiscoveryFrame(PppoeCode::Pads, OfferTags(), kSessionId));
  EXPECT_EQ(client->link.authChoice, AuthChoice::None);
}

TEST(Md5, KnownVectors) {
  // The first byte goes in as the identifier, so each text is one whole message.
  struct Case {
    std::string_view text;
    const char* digest;
  };
  const Case cases[] = {
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) {
    const Bytes text = Text(c.text);
    const ByteView rest = ByteView(text).subspan(1);
    const Md5Digest digest =
        ChapResponseValue(text[0], rest.first(rest.size() / 2), rest.subspan(rest.size() / 2));
    std::string hex;
    for (uint8_t byte : digest) hex += FormatAscii("%02x", byte);
    EXPECT_EQ(hex, c.digest) << c.text;
  }
}

}  // namespace
}  // namespace qx::test
