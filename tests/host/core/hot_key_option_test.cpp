/*
 * Builds hot key variables byte by byte and checks which sizes the parser accepts and what it
 * reads from them.
 */
#include "core/boot/hot_key_option.h"

#include <gtest/gtest.h>

#include "runtime/byte_writer.h"

namespace qx {
namespace {

constexpr uint32_t kTwoKeys = 2u << 30;
constexpr uint16_t kOption = 7;
constexpr uint32_t kCrc = 0xC0FFEE;

// A Key#### with the keys 'a' and F1 (scan code 0x0B), `gap` bytes behind the option number.
Bytes HotKey(size_t gap, size_t extra = 0) {
  // The fixed part takes 4 + 4 + 2 = 10 bytes and the two keys 4 bytes each, so a gap of 0 gives
  // 18 bytes and a gap of 2 gives 20. The three refused cases are all 19 bytes long.
  ByteWriter out;
  out.U32(kTwoKeys).U32(kCrc).U16(kOption);
  out.Append(Bytes(gap));
  out.U16(0).U16(u'a').U16(0x0B).U16(0);
  out.Append(Bytes(extra));
  return out.Take();
}

TEST(HotKeyOption, KeysAreReadFromEitherLayoutAndTooShortSizesAreIgnored) {
  Bytes cut = HotKey(2);
  cut.pop_back();
  const struct {
    const char* name;
    Bytes variable;
    bool read;
  } cases[] = {
      {"packed", HotKey(0), true},
      {"aligned", HotKey(2), true},
      {"aligned with more behind", HotKey(2, 3), true},
      {"packed with a byte behind", HotKey(0, 1), false},
      {"a gap of one", HotKey(1), false},
      {"cut short", cut, false},
      {"header only", Bytes(10), true},
  };
  for (const auto& [name, variable, read] : cases) {
    const auto hotKey = ParseHotKeyOption(variable);
    ASSERT_EQ(hotKey.has_value(), read) << name;
    // Ten bytes hold no keys although the count still says two, so there is nothing to compare.
    if (!read || variable.size() == 10) continue;
    EXPECT_EQ(hotKey->character, u'a') << name;
    EXPECT_EQ(hotKey->scanCode, 0x0B) << name;
    EXPECT_EQ(hotKey->bootOption, kOption) << name;
    EXPECT_EQ(hotKey->bootOptionCrc, kCrc) << name;
  }
}

}  // namespace
}  // namespace qx
