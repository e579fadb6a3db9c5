/*
 * Checks the frames that carry IPv4 over a PPPoE session against bytes put together by hand.
 * Wrapping puts an Ethernet and a session header in front of a packet, unwrapping takes them off
 * frames of the same session, and ARP requests get a local answer that names the concentrator.
 * Session supplies the addresses and the session number that the three have in common; the
 * client's address is our side and the server's is the concentrator.
 */
#include "board/network/session_frames.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

const Bytes kClientMac{0x52, 0x54, 0x00, 0x12, 0x34, 0x56};
const Bytes kServerMac{0x02, 0x00, 0x00, 0x00, 0x0A, 0xC0};

// The session number 0x0042 is kept as two bytes, high byte first, just as it appears in a frame.
TELV_PPPOE_SESSION_DATA Session() {
  TELV_PPPOE_SESSION_DATA session{};
  session.Active = 1;
  std::copy(kClientMac.begin(), kClientMac.end(), session.ClientMac);
  std::copy(kServerMac.begin(), kServerMac.end(), session.ServerMac);
  session.EtherType = kEtherTypePppoeSession;
  session.VersionType = 0x11;
  session.SessionId[0] = 0x00;
  session.SessionId[1] = 0x42;
  session.PppProtocol = 0x0021;
  return session;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// A session frame from `source` around `packet`, whose length field says `length`.
Bytes SessionFrame(const Bytes& source, const Bytes& packet, uint16_t length, uint8_t code = 0,
                   uint8_t sessionLow = 0x42, uint16_t protocol = 0x0021) {
  // The length is passed in and not taken from the packet, so that a case can give a wrong one. A
  // correct value counts the two protocol bytes as well: an 8-byte packet needs 10.
  return Join({kClientMac,
               source,
               {0x88, 0x64, 0x11, code, 0x00, sessionLow, static_cast<uint8_t>(length >> 8),
                static_cast<uint8_t>(length), static_cast<uint8_t>(protocol >> 8),
                static_cast<uint8_t>(protocol)},
               packet});
}

TEST(PppoeCarrier, WrapsAnIpv4PacketIntoASessionFrameAndBack) {
  // The largest packet allowed: 1492 bytes, which with the two protocol bytes make the 1494, or
  // 0x05D6, expected below.
  const Bytes packet(kSessionMtu, 0x45);
  const auto frame = WrapIpv4(Session(), packet);
  ASSERT_TRUE(frame);
  const Bytes header = Join({kServerMac, kClientMac, {0x88, 0x64, 0x11, 0x00, 0x00, 0x42}});
  // 22 bytes are the 14 of the Ethernet header and the 8 of the session header, the protocol
  // included.
  EXPECT_EQ(Bytes(frame->begin(), frame->begin() + 22),
            Join({header, {0x05, 0xD6, 0x00, 0x21}}));  // 1494: the protocol and the packet
  EXPECT_EQ(frame->size(), kEthernetHeaderSize + kPppoeSessionHeaderSize + kSessionMtu);

  // The concentrator's answer comes back with the addresses the other way round.
  const Bytes answer = SessionFrame(kServerMac, packet, 2 + kSessionMtu);
  const auto unwrapped = UnwrapIpv4(Session(), answer);
  ASSERT_TRUE(unwrapped);
  EXPECT_EQ(Bytes(unwrapped->begin(), unwrapped->end()), packet);

  // One byte more than the limit is refused and not split; an empty packet is refused too.
  EXPECT_FALSE(WrapIpv4(Session(), Bytes(kSessionMtu + 1, 0x45)));
  EXPECT_FALSE(WrapIpv4(Session(), {}));
}

TEST(PppoeCarrier, UnwrapsOnlyWholeIpv4FramesOfItsOwnSession) {
  // The packet's own header claims 20 bytes (0x14) although 8 are there, so the size that comes
  // out has to follow the session header's length field.
  const Bytes packet{0x45, 0x00, 0x00, 0x14, 1, 2, 3, 4};
  const Bytes other{0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
  const Bytes whole = SessionFrame(kServerMac, packet, 10);
  const Bytes padded = Join({whole, Bytes(20, 0)});
  const auto fromPadded = UnwrapIpv4(Session(), padded);
  ASSERT_TRUE(fromPadded);  // Ethernet padding after the length field's end is not the packet's
  EXPECT_EQ(fromPadded->size(), packet.size());

  struct Case {
    const char* what;
    Bytes frame;
  } cases[] = {
      {"another sender", SessionFrame(other, packet, 10)},
      {"a discovery code", SessionFrame(kServerMac, packet, 10, 0x65)},
      {"another session", SessionFrame(kServerMac, packet, 10, 0, 0x43)},
      {"LCP", SessionFrame(kServerMac, packet, 10, 0, 0x42, 0xC021)},
      {"a length past the frame", SessionFrame(kServerMac, packet, 11)},
      {"a length without the protocol", SessionFrame(kServerMac, packet, 1)},
      {"an empty packet", SessionFrame(kServerMac, {}, 2)},
      {"a cut header", Bytes(whole.begin(), whole.begin() + 21)},
  };
  // Each frame departs from the accepted one in a single point. For the 8-byte packet, 11 is one
  // more than the frame holds, 1 does not even cover the protocol, 2 leaves no packet, and 21
  // bytes are one short of the two headers.
  for (const Case& c : cases) EXPECT_FALSE(UnwrapIpv4(Session(), c.frame)) << c.what;
}

TEST(PppoeCarrier, AnswersArpRequestsForAnyOtherAddressWithTheConcentrator) {
  const Bytes ours{10, 64, 0, 2}, resolver{10, 64, 0, 53};
  // Builds the 28 bytes of an ARP message without an Ethernet header: operation 1 asks and 2
  // replies. The target's hardware address is zero because it is what the request wants to learn.
  const auto request = [&](uint16_t operation, const Bytes& target) {
    return Join({{0x00, 0x01, 0x08, 0x00, 6, 4, 0x00, static_cast<uint8_t>(operation)},
                 kClientMac,
                 ours,
                 Bytes(6, 0),
                 target});
  };
  const auto answer = AnswerArp(Session(), request(1, resolver));
  ASSERT_TRUE(answer);
  // The reply does have an Ethernet header. It pairs the resolver's IP address with the
  // concentrator's hardware address, so that packets for the resolver go to the concentrator.
  EXPECT_EQ(*answer, Join({kClientMac,
                           kServerMac,
                           {0x08, 0x06},
                           {0x00, 0x01, 0x08, 0x00, 6, 4, 0x00, 0x02},
                           kServerMac,
                           resolver,
                           kClientMac,
                           ours}));

  EXPECT_FALSE(AnswerArp(Session(), request(2, resolver))) << "a reply";
  // An answer here would tell the client that another machine already uses its address.
  EXPECT_FALSE(AnswerArp(Session(), request(1, ours))) << "a probe of our own address";
  Bytes cut = request(1, resolver);
  cut.pop_back();
  EXPECT_FALSE(AnswerArp(Session(), cut)) << "a cut request";
  Bytes ipv6 = request(1, resolver);
  // Changes the protocol type from 0x0800, which is IPv4, to 0x8600.
  ipv6[2] = 0x86;
  EXPECT_FALSE(AnswerArp(Session(), ipv6)) << "another protocol";
}

}  // namespace
}  // namespace qx
