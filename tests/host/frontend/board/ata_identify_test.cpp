// The storage list's reading of a disk's IDENTIFY data, which comes from the disk itself.
#include "frontend/board/ata_identify.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace qx {
namespace {

using IdentifyWords = std::array<uint16_t, 256>;

constexpr size_t kModelWord = 27;
constexpr size_t kModelLength = 40;

IdentifyWords Disk(std::string model, uint64_t sectors) {
  IdentifyWords words{};
  model.resize(kModelLength, ' ');
  for (size_t i = 0; i < kModelLength / 2; ++i) {
    words[kModelWord + i] = uint16_t(uint8_t(model[2 * i]) << 8 | uint8_t(model[2 * i + 1]));
  }
  words[83] = 1u << 10;  // 48-bit addresses.
  for (size_t i = 0; i < 4; ++i) words[100 + i] = uint16_t(sectors >> (16 * i));
  return words;
}

TEST(AtaIdentify, ModelAndCapacityAsTheDiskGivesThem) {
  IdentifyWords packet = Disk("QX DVD", 0);
  packet[0] = 0x8580;
  IdentifyWords address28 = Disk("OLD DISK", 0);
  address28[83] = 0;
  address28[60] = 0x5000;
  address28[61] = 0x0950;  // 156,258,304 sectors of 512 bytes.
  IdentifyWords longSectors = Disk("BIG SECTORS", 1000000);
  longSectors[106] = 1u << 14 | 1u << 12;
  longSectors[117] = 2048;  // 4096-byte sectors.
  // A model that carries a colour escape and a terminator reaches the screen as plain text.
  const IdentifyWords escaping = Disk(std::string("EVIL\x1b[;45;m\0DISK", 16), 976773168);
  const struct {
    const char* name;
    const IdentifyWords& words;
    size_t bytes;
    std::u16string value;
  } kCases[] = {
      {"48-bit", Disk("QEMU HARDDISK", 976773168), 512, u"QEMU HARDDISK (500.1GB)"},
      {"packet device", packet, 512, u"QX DVD ATAPI"},
      {"28-bit", address28, 512, u"OLD DISK (80.0GB)"},
      {"long logical sectors", longSectors, 512, u"BIG SECTORS (4.0GB)"},
      {"escape in the model", escaping, 512, u"EVIL [;45;m DISK (500.1GB)"},
      {"short of the sizes", Disk("SHORT", 976773168), 2 * 60, u"SHORT (0.0GB)"},
      {"nothing", packet, 0, u" (0.0GB)"},
  };
  for (const auto& c : kCases) {
    const ByteView identify(reinterpret_cast<const uint8_t*>(c.words.data()), c.bytes);
    EXPECT_EQ(DiskValue(identify), c.value) << c.name;
  }
}

}  // namespace
}  // namespace qx
