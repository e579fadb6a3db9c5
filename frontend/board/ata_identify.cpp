#include "frontend/board/ata_identify.h"

#include <iterator>

#include "runtime/byte_reader.h"
#include "runtime/format.h"

namespace qx {
namespace {

// ATA IDENTIFY words.
constexpr size_t kWordGeneral = 0;
constexpr size_t kWordModel = 27;
constexpr size_t kModelBytes = 40;
constexpr size_t kWordSectors28 = 60;
constexpr size_t kWordFeatures = 83;
constexpr size_t kWordSectors48 = 100;
constexpr size_t kWordSectorSize = 106;
constexpr size_t kWordLogicalSize = 117;
constexpr uint16_t kPacketDevice = 1u << 15;
constexpr uint16_t kAddress48 = 1u << 10;
constexpr uint16_t kSectorSizeValid = 1u << 14;
constexpr uint16_t kSectorSizeInvalid = 1u << 15;
constexpr uint16_t kLongLogicalSector = 1u << 12;
constexpr uint64_t kDefaultSectorBytes = 512;
// A capacity is shown with one decimal of the largest unit in which it reaches a tenth, so that a
// small disk does not read "0.0GB".
struct SIZE_UNIT {
  uint64_t bytes;
  const char16_t* name;
};
constexpr SIZE_UNIT kSizeUnits[] = {{1000000000, u"GB"}, {1000000, u"MB"}, {1000, u"KB"}};
constexpr uint64_t kTenths = 10;
constexpr char kFirstPrintable = ' ';
constexpr char kLastPrintable = '~';

uint16_t Word(ByteView identify, size_t word) {
  ByteReader in(identify);
  in.Skip(word * 2);
  const uint16_t value = in.U16();
  return in.Ok() ? value : 0;
}

// The model as the disk gives it, two characters a word with the first in the high byte. A
// character that is not printable ASCII would reach the screen as a colour escape or as nothing,
// so it becomes a space.
std::string Model(ByteView identify) {
  std::string model;
  const auto add = [&model](unsigned byte) {
    const char character = static_cast<char>(byte);
    const bool printable = character >= kFirstPrintable && character <= kLastPrintable;
    model += printable ? character : ' ';
  };
  for (size_t i = 0; i < kModelBytes; i += 2) {
    const uint16_t pair = Word(identify, kWordModel + i / 2);
    add(pair >> 8);
    add(pair & 0xFF);
  }
  while (!model.empty() && model.back() == ' ') model.pop_back();
  return model;
}

uint64_t CapacityBytes(ByteView identify) {
  const bool address48 = Word(identify, kWordFeatures) & kAddress48;
  uint64_t sectors = 0;
  if (address48) {
    for (size_t i = 4; i-- > 0;) sectors = sectors << 16 | Word(identify, kWordSectors48 + i);
  } else {
    sectors = uint64_t{Word(identify, kWordSectors28 + 1)} << 16 | Word(identify, kWordSectors28);
  }
  const uint16_t sizing = Word(identify, kWordSectorSize);
  uint64_t sectorBytes = kDefaultSectorBytes;
  if (address48 && (sizing & kSectorSizeValid) && !(sizing & kSectorSizeInvalid) &&
      (sizing & kLongLogicalSector)) {
    sectorBytes = 2 * (uint64_t{Word(identify, kWordLogicalSize + 1)} << 16 |
                       Word(identify, kWordLogicalSize));
  }
  return sectors * sectorBytes;
}

std::u16string CapacityText(uint64_t capacity) {
  const SIZE_UNIT* unit = std::begin(kSizeUnits);
  while (capacity != 0 && capacity < unit->bytes / kTenths && unit + 1 != std::end(kSizeUnits)) {
    ++unit;
  }
  return Format(u"%lu.%lu%s", capacity / unit->bytes,
                capacity % unit->bytes * kTenths / unit->bytes, unit->name);
}

}  // namespace

bool IsPacketDevice(ByteView identify) {
  return Word(identify, kWordGeneral) & kPacketDevice;
}

std::u16string DiskValue(ByteView identify) {
  const std::string model = Model(identify);
  if (IsPacketDevice(identify)) return Format(u"%a ATAPI", model);
  return Format(u"%a (%s)", model, CapacityText(CapacityBytes(identify)));
}

}  // namespace qx
