#include "frontend/board/memory_readouts.h"

#include <optional>
#include <string>

#include "frontend/board/board_facts.h"
#include "frontend/board/board_texts.h"
#include "runtime/format.h"
#include "runtime/hardware.h"
#include "runtime/pool.h"
#include "runtime/services.h"
#include "uefi/board/chipset_registers.h"
#include "uefi/board/voltage_reader.h"

namespace qx {
namespace {

// Registers in the configuration spaces of the memory controller's functions.
constexpr uint64_t kControllerSelect = kPciExpressWindow + 0xC110C;
constexpr uint64_t kChipSelectBase0 = kPciExpressWindow + 0xC2040;
constexpr uint64_t kChipSelectBase2 = kPciExpressWindow + 0xC2048;
constexpr uint64_t kIndirectIndex = kPciExpressWindow + 0xC2098;
constexpr uint64_t kIndirectData = kPciExpressWindow + 0xC209C;
constexpr uint64_t kNetworkIndex = kPciExpressWindow + 0xB8;
constexpr uint64_t kNetworkData = kPciExpressWindow + 0xBC;
constexpr uint32_t kIndirectReady = 1u << 31;
// The controller answers within microseconds; this many polls is far beyond that.
constexpr uint32_t kIndirectPolls = 100000;
constexpr uint32_t kSelectMask = 7;
constexpr uint32_t kSelectController1Clear = 6;
constexpr uint32_t kChannelUnitA = 0x50000;
constexpr uint32_t kChannelUnitB = 0x150000;
constexpr uint32_t kPopulatedOffset = 0x200;
constexpr uint32_t kPopulatedMask = 0x7F;
constexpr uint32_t kBothChannels = 0xFFFFFFFF;

enum ControllerKind : uint8_t { kDirectController = 1 };
constexpr bool IsNetworkKind(uint8_t kind) {
  return kind >= 2 && kind <= 5;
}
constexpr bool ChannelsExchanged(uint8_t kind) {
  return kind == 2 || kind == 5;
}

struct ReadoutRow {
  uint16_t question;
  uint32_t address;
  uint32_t mask;
  uint32_t shift;
};

// Board data beside the rows that the controller's documentation fixes.
constexpr ReadoutRow kControllerTimings[] = {
    {2053, 0xC2200, 0x1F, 0},
    {2055, 0xC2200, 0x3F, 8},
    {2057, 0xC2200, 0x3F, 16},
    {2059, 0xC2200, 0x3F, 24},
    {2121, 0xC2094, 0x1, 20},
    {2061, 0xC2204, 0x3F, 0},
    {2160, 0xC2204, 0x1F, 8},
    {2162, 0xC2204, 0x1F, 16},
    {2168, 0xC2204, 0x1F, 24},
    {2063, 0xC2208, 0xFF, 0},
    {2170, 0xC2208, 0x1F, 16},
    {2158, 0xC220C, 0x3F, 0},
    {2164, 0xC220C, 0x1F, 8},
    {2166, 0xC220C, 0x1F, 16},
    {2065, 0xC22A0, 0x7FF, kBothChannels},
    {2180, 0xC2210, 0xF, 0},
    {2182, 0xC2210, 0xF, 8},
    {2184, 0xC2210, 0xF, 16},
    {2186, 0xC2210, 0xF, 24},
    {2188, 0xC2214, 0xF, 0},
    {2190, 0xC2214, 0xF, 8},
    {2192, 0xC2214, 0xF, 16},
    {2194, 0xC2214, 0xF, 24},
    {2196, 0xC2218, 0x3F, 0},
    {2223, 0xC2218, 0x3F, 8},
    {2225, 0xC2218, 0x3F, 16},
    {2227, 0xC2218, 0x3F, 24},
    {2229, 0xC221C, 0x1F, 0},
    {2221, 0xC221C, 0x1F, 8},
    {2231, 0xC221C, 0x1F, 16},
    {2233, 0xC221C, 0x1F, 24},
    {2235, 0xC2220, 0xFF, 0},
    {2237, 0xC2220, 0xFF, 8},
    {2239, 0xC2220, 0xFF, 16},
    {2241, 0xC2224, 0xFF, 0},
    {2243, 0xC2224, 0xFF, 8},
    {2245, 0xC2228, 0xFF, kBothChannels},
    {2249, 0xC222C, 0xFF, 24},
};
static_assert(std::size(kControllerTimings) == 38);

constexpr ReadoutRow kControllerIndexed[] = {
    {2123, 0x3041, 0x3F, 0},   {2124, 0x209041, 0x3F, 0}, {2125, 0x4041, 0x3F, 0},
    {2126, 0x102041, 0x3F, 0}, {2127, 0x10041, 0x7F, 0},  {2128, 0x18041, 0x7F, 0},
    {2129, 0x1B04D, 0xF, 0},
};

constexpr ReadoutRow kNetworkTimings[] = {
    {2053, 0x204, 0x3F, 0},   {2057, 0x204, 0x3F, 16},  {2059, 0x204, 0x7F, 8},
    {2198, 0x208, 0x3F, 0},   {2200, 0x208, 0x3F, 8},   {2168, 0x208, 0xFF, 16},
    {2162, 0x208, 0x1F, 24},  {2251, 0x20C, 0xFF, 0},   {2253, 0x20C, 0x3F, 8},
    {2255, 0x20C, 0x3F, 16},  {2257, 0x210, 0xFF, 0},   {2259, 0x210, 0x1F, 16},
    {2261, 0x214, 0x1F, 0},   {2263, 0x214, 0x1F, 8},   {2265, 0x21C, 0xFFF, 20},
    {2267, 0x218, 0x3F, 0},   {2269, 0x218, 0x3F, 8},   {2271, 0x260, 0x7FF, 0},
    {2273, 0x260, 0x7FF, 11}, {2275, 0x260, 0x3FF, 22}, {2277, 0x220, 0xF, 0},
    {2279, 0x220, 0xF, 8},    {2281, 0x220, 0xF, 16},   {2283, 0x220, 0xF, 24},
    {2285, 0x224, 0xF, 0},    {2287, 0x224, 0xF, 8},    {2289, 0x224, 0xF, 16},
    {2291, 0x224, 0xF, 24},   {2293, 0x228, 0x3F, 0},   {2295, 0x228, 0x3F, 8},
    {2297, 0x228, 0x3F, 16},
};
static_assert(std::size(kNetworkTimings) == 31);

struct VoltageRow {
  uint16_t question;
  EFI_GUID service;
};
constexpr VoltageRow kVoltageRows[] = {
    {1876, kCoreVoltageReaderGuid},        {1902, kSocVoltageReaderGuid},
    {1984, DRAM_VOLTAGE_PROTOCOL::kGuid},  {1987, kChipsetVoltageReaderGuid},
    {1990, kTerminationVoltageReaderGuid}, {1993, kPhyVoltageReaderGuid},
    {1993, kPhyVoltageReaderGuid},         {1997, kStandbyVoltageReaderGuid},
};

constexpr uint16_t kLooseTimingQuestion = 2121;  // Stored one less than it counts.
constexpr uint16_t kSplitQuestion16 = 2065;      // Channel B in the upper half.
constexpr uint16_t kSplitQuestion8 = 2245;       // Channel B in the second byte.
constexpr uint16_t kFirstDriveStrength = 2123;
constexpr uint16_t kLastDriveStrength = 2126;

struct MappedText {
  uint32_t value;
  const char16_t* text;
};
constexpr MappedText kDriveStrengths[] = {{0, u"    0"}, {1, u"  120"},  {3, u"   60"},
                                          {7, u"   40"}, {15, u"   30"}, {31, u"   24"},
                                          {63, u"   20"}};
constexpr MappedText kTerminations[] = {
    {0, u"    0"},   {1, u"  480"},   {4, u"  240"},   {5, u"  160"},   {12, u"  120"},
    {13, u"   96"},  {15, u"   80"},  {21, u"   68"},  {48, u"   60"},  {49, u" 53.3"},
    {52, u"   48"},  {53, u" 43.6"},  {112, u"   40"}, {113, u" 36.9"}, {116, u" 34.3"},
    {117, u"   32"}, {124, u"   30"}, {125, u" 28.2"}, {127, u" 26.7"}};

uint8_t gChannelPopulated[2] = {1, 1};

template <size_t N>
const char16_t* Mapped(const MappedText (&table)[N], uint32_t value) {
  for (const MappedText& entry : table) {
    if (entry.value == value) return entry.text;
  }
  return u"    0";
}

template <size_t N>
bool Contains(const ReadoutRow (&table)[N], uint16_t question) {
  for (const ReadoutRow& row : table) {
    if (row.question == question) return true;
  }
  return false;
}

uint8_t ControllerKind() {
  uint8_t kind = 0;
  ReadHwMonitorStatusBits(&kind, nullptr);
  return kind;
}

void SelectController(size_t channel) {
  const uint32_t value = hardware::ReadMmio(kControllerSelect);
  hardware::WriteMmio(kControllerSelect,
                      channel == 0 ? value & ~kSelectMask : (value & ~kSelectController1Clear) | 1);
}

bool SelectedControllerHasMemory() {
  return hardware::ReadMmio(kChipSelectBase0) != 0 || hardware::ReadMmio(kChipSelectBase2) != 0;
}

uint32_t NetworkRead(uint32_t address) {
  hardware::WriteMmio(kNetworkIndex, address);
  return hardware::ReadMmio(kNetworkData);
}

uint32_t ChannelUnit(uint8_t kind, size_t channel) {
  const bool first = (channel == 0) != ChannelsExchanged(kind);
  return first ? kChannelUnitA : kChannelUnitB;
}

// Empty when the controller does not answer in time.
std::optional<uint32_t> IndirectRead(uint32_t index) {
  hardware::WriteMmio(kIndirectIndex, index);
  for (uint32_t poll = 0; poll < kIndirectPolls; ++poll) {
    if (hardware::ReadMmio(kIndirectIndex) & kIndirectReady) {
      return hardware::ReadMmio(kIndirectData);
    }
  }
  return std::nullopt;
}

uint32_t TimingValue(const ReadoutRow& row, size_t channel) {
  const uint32_t value = hardware::ReadMmio(kPciExpressWindow + row.address);
  uint32_t result = 0;
  if (row.shift != kBothChannels) {
    result = (value >> row.shift) & row.mask;
  } else if (channel == 0) {
    result = value & row.mask;
  } else {
    result = (value >> (row.question == kSplitQuestion16 ? 16 : 8)) & row.mask;
  }
  return row.question == kLooseTimingQuestion ? result + 1 : result;
}

std::u16string DirectReadout(uint16_t question, size_t channel) {
  const bool populated = gChannelPopulated[channel] != 0;
  std::optional<uint32_t> timing;
  for (const ReadoutRow& row : kControllerTimings) {
    if (row.question != question) continue;
    timing = 0;
    if (populated) {
      SelectController(channel);
      timing = TimingValue(row, channel);
    }
  }
  if (timing) return populated ? Format(u"%5d", *timing) : u"";
  for (const ReadoutRow& row : kControllerIndexed) {
    if (row.question != question || !populated) continue;
    SelectController(channel);
    const auto data = IndirectRead(row.address);
    if (!data) return u"";
    const uint32_t value = (*data >> row.shift) & row.mask;
    const bool drive = question >= kFirstDriveStrength && question <= kLastDriveStrength;
    return drive ? Mapped(kDriveStrengths, value) : Mapped(kTerminations, value);
  }
  return u"";
}

std::u16string NetworkReadout(uint8_t kind, uint16_t question, size_t channel) {
  if (!gChannelPopulated[channel]) return u"";
  uint32_t value = 0;
  for (const ReadoutRow& row : kNetworkTimings) {
    if (row.question != question) continue;
    value = (NetworkRead(ChannelUnit(kind, channel) + row.address) >> row.shift) & row.mask;
  }
  return Format(u"%5d", value);
}

std::u16string VoltageReadout(uint16_t question) {
  for (const VoltageRow& row : kVoltageRows) {
    if (row.question != question) continue;
    auto* reader = static_cast<VOLTAGE_READER_PROTOCOL*>(LocateInterface(row.service));
    uint64_t millivolts = 0;
    if (!reader || EFI_ERROR(reader->Read(&millivolts)) || millivolts == 0) break;
    const uint64_t fraction = millivolts % 1000;
    return Format(u"%d.%03dV", millivolts / 1000, fraction);
  }
  return u"0.000V";
}

std::u16string Readout(uint16_t question, uint8_t type) {
  switch (type) {
    case kReadoutChannelA:
    case kReadoutChannelB: {
      const uint8_t kind = ControllerKind();
      if (kind == kDirectController) return DirectReadout(question, type);
      if (IsNetworkKind(kind)) return NetworkReadout(kind, question, type);
      return u"";
    }
    case kReadoutConstant: return Format(u"%3d", 0);
    case kReadoutVoltage: return VoltageReadout(question);
    default: return u"";
  }
}

}  // namespace

uint8_t BoardMatchItemList(uint16_t question, uint8_t* readout) {
  const uint8_t kind = ControllerKind();
  if (kind == kDirectController) {
    for (size_t channel = 0; channel < 2; ++channel) {
      SelectController(channel);
      gChannelPopulated[channel] = SelectedControllerHasMemory() ? 1 : 0;
    }
    if (Contains(kControllerTimings, question) || Contains(kControllerIndexed, question)) {
      *readout = kTimingReadout;
      return 1;
    }
  } else if (IsNetworkKind(kind)) {
    for (size_t channel = 0; channel < 2; ++channel) {
      const uint32_t unit = ChannelUnit(kind, channel);
      gChannelPopulated[channel] = (NetworkRead(unit + kPopulatedOffset) & kPopulatedMask) ? 1 : 0;
    }
    if (Contains(kNetworkTimings, question)) {
      *readout = kTimingReadout;
      return 1;
    }
  }
  for (const VoltageRow& row : kVoltageRows) {
    if (row.question != question) continue;
    *readout = kVoltageReadout;
    return 1;
  }
  return 0;
}

void FormatVoltageText(uint16_t question, uint8_t type, char16_t** text) {
  if (*text) PoolDeleter{}(*text);
  *text = NewFactText(Readout(question, type));
}

}  // namespace qx
