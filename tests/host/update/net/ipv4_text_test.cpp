#include "update/net/ipv4_text.h"

#include <gtest/gtest.h>

#include "update/net/time_random.h"

namespace qx::net {
namespace {

TEST(Ipv4Text, ReadsWholeDottedQuadsOnly) {
  const struct {
    std::u16string_view text;
    std::optional<EFI_IPv4_ADDRESS> address;
  } cases[] = {
      {u"192.168.1.20", EFI_IPv4_ADDRESS{192, 168, 1, 20}},
      {u" \t010.0.0.255\r\n", EFI_IPv4_ADDRESS{10, 0, 0, 255}},
      {u"255.255.255.255", EFI_IPv4_ADDRESS{255, 255, 255, 255}},
      {u"1.2.3.300", {}},
      {u"1.2.3", {}},
      {u"1.2.3.4.5", {}},
      {u"1..3.4", {}},
      {u".1.2.3", {}},
      {u"1.2.3.4x", {}},
      {u"", {}},
      {u"  ", {}},
      {u"99999999999.1.1.1", {}},
  };
  for (const auto& c : cases) {
    const auto address = ParseIpv4Text(c.text);
    EXPECT_EQ(address.has_value(), c.address.has_value());
    if (address && c.address) {
      EXPECT_TRUE(*address == *c.address);
    }
  }
  static_assert(Ipv4Constant("10.1.2.3") == EFI_IPv4_ADDRESS{10, 1, 2, 3});
}

TEST(TimeRandom, MixesTheClockFields) {
  const EFI_TIME time{.Year = 2026,
                      .Month = 12,
                      .Day = 29,
                      .Hour = 3,
                      .Minute = 4,
                      .Second = 5,
                      .Nanosecond = 0x1234};
  EXPECT_EQ(TimeBasedRandom(time),
            (0xFCu << 24 | 29u << 16 | 4u << 8 | 5u) ^ (2026u << 7) ^ 0x1234u);
}

}  // namespace
}  // namespace qx::net
