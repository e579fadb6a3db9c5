/*
 * Checks how a widget's value becomes text, how edited text becomes a value again, and how raw
 * bytes are read as a value of a given kind. The tables pair an input, a kind and a number format
 * with the expected result, and a failure prints the index of its row.
 */
#include "toolkit/widgets/value_format.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

using enum VALUE_KIND;
using enum NumberFormat;

TEST(ValueFormat, ShowsEachKind) {
  constexpr EFI_TIME kMoment{
      .Year = 2024, .Month = 3, .Day = 7, .Hour = 9, .Minute = 5, .Second = 3};
  const struct {
    WidgetValue value;
    VALUE_KIND kind;
    NumberFormat format;
    std::optional<std::u16string> text;
  } cases[] = {
      {0x1FFFF, Unsigned16, Hexadecimal, u"FFFF"},
      {0xFFFF, Unsigned16, UnsignedDecimal, u"65535"},
      {0xFF, Signed8, SignedDecimal, u"-1"},
      {0, Unsigned8, Hexadecimal, u"0"},
      {INT64_MIN, Signed64, SignedDecimal, u"-9223372036854775808"},
      {UINT64_MAX, Unsigned64, UnsignedDecimal, u"18446744073709551615"},
      {7, Boolean, SignedDecimal, u"1"},
      {kMoment, Date, SignedDecimal, u"03/07/2024"},
      {kMoment, Time, SignedDecimal, u"09:05:03"},
      {kMoment, TimeWithoutSeconds, SignedDecimal, u"09:05"},
      {u"Auto", ReadOnlyText, SignedDecimal, u"Auto"},
      {5, Text, SignedDecimal, u""},
      {5, Opaque, SignedDecimal, std::nullopt},
      {{}, Text, SignedDecimal, std::nullopt},
  };
  // Numbers are first cut to the width of their kind: 0x1FFFF as Unsigned16 leaves FFFF, and 0xFF
  // as Signed8 is -1. Empty text and no text differ: a number shown as Text gives the first, an
  // empty value the second.
  for (const auto& test : cases) {
    EXPECT_EQ(FormatValueText(test.value, test.kind, test.format), test.text) << &test - cases;
  }
}

TEST(ValueFormat, ReadsEditedText) {
  const struct {
    const char16_t* text;
    VALUE_KIND kind;
    NumberFormat format;
    WidgetValue value;
  } cases[] = {
      {u"1f", Unsigned8, Hexadecimal, 31},
      {u"FFFFFFFFFFFFFFFF", Unsigned64, Hexadecimal, UINT64_MAX},
      {u"1G", Unsigned8, Hexadecimal, {}},
      {u"0x1", Unsigned8, Hexadecimal, {}},
      {u"  -12", Signed8, SignedDecimal, -12},
      {u"12abc", Unsigned8, UnsignedDecimal, 12},
      {u"", Unsigned8, UnsignedDecimal, 0},
      {u"18446744073709551615", Unsigned64, UnsignedDecimal, UINT64_MAX},
      {u"secret", Password, SignedDecimal, u"secret"},
      {u"shown", ReadOnlyText, SignedDecimal, {}},
  };
  // One wrong character makes hexadecimal text invalid as a whole, so 1G gives an empty value,
  // while decimal text is read up to it, so 12abc gives 12.
  for (const auto& test : cases) {
    EXPECT_TRUE(ParseValueText(test.text, test.kind, test.format) == test.value) << &test - cases;
  }
}

TEST(ValueFormat, CountsTheSignButNotAZero) {
  EXPECT_EQ(CountValueDigits(0xFF, Signed8, SignedDecimal), 2);
  EXPECT_EQ(CountValueDigits(0x1000, Unsigned16, Hexadecimal), 4);
  // Cut to eight bits, 0x100 is 0, which counts no digits.
  EXPECT_EQ(CountValueDigits(0x100, Unsigned8, UnsignedDecimal), 0);
}

TEST(WidgetValue, ReadsShortAndUnterminatedBytes) {
  const uint8_t bytes[] = {'A', 0, 'B', 0, 'C'};
  // The fifth byte is only half a character and is dropped.
  EXPECT_TRUE(WidgetValue::FromBytes(Text, bytes) == u"AB");
  // The bytes are little-endian and the missing high ones count as zero: 41 00 42 gives 0x420041.
  EXPECT_TRUE(WidgetValue::FromBytes(Unsigned64, ByteView(bytes).first(3)) == 0x420041);
  EXPECT_TRUE(WidgetValue::FromBytes(Tiles, bytes) == (TileOrder{'A', 'B'}));
  EXPECT_FALSE(WidgetValue::FromBytes(Unsigned8, {}));
}

}  // namespace
}  // namespace qx
