/*
 * Decides whether a tuning question has a readout and builds that readout's text from live
 * hardware values. BoardMatchItemList probes both channels and records the populated ones in
 * shared state, so it belongs before FormatVoltageText, whose channel readouts show "N/A" or a
 * value by that record. Readout then picks the path by readout type and controller kind:
 * selected-channel registers for a direct controller, an index and data pair for a network one, or
 * a board service for a voltage. The channel selection and the index registers are shared hardware
 * state, so each access sets them again before it reads.
 */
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

// The controller answers within microseconds; this many polls is far beyond that.
constexpr uint32_t kIndirectPolls = 100000;
// The shifts that take channel B out of a register that holds both channels.
constexpr uint32_t kUpperHalfShift = 16;
constexpr uint32_t kSecondByteShift = 8;
constexpr size_t kChannels = 2;
constexpr uint64_t kMillivoltsPerVolt = 1000;
// The readout of a channel without memory: as wide as a count, so that the column stays lined up.
constexpr std::u16string_view kEmptyChannel = u"  N/A";

// Ties a question's prompt to the service that measures its voltage; the table is searched from
// the top.
struct VoltageRow {
  EFI_STRING_ID prompt;
  EFI_GUID service;
};
// The second row of the phy voltage is never reached: the first row of a prompt is the one used.
constexpr VoltageRow kVoltageRows[] = {
    {kCoreVoltagePrompt, kCoreVoltageReaderGuid},
    {kSocVoltagePrompt, kSocVoltageReaderGuid},
    {kMemoryVoltagePrompt, DRAM_VOLTAGE_PROTOCOL::kGuid},
    {kChipsetVoltagePrompt, kChipsetVoltageReaderGuid},
    {kTerminationVoltagePrompt, kTerminationVoltageReaderGuid},
    {kPhyVoltagePrompt, kPhyVoltageReaderGuid},
    {kPhyVoltagePrompt, kPhyVoltageReaderGuid},
    {kStandbyVoltagePrompt, kStandbyVoltageReaderGuid},
};

// Pairs a register code with its text. The texts are five characters wide, like the numbers
// formatted with "%5d".
struct MappedText {
  uint32_t value;
  const char16_t* text;
};
// The codes are not the shown numbers: a field value of 7, for example, is shown as 40.
constexpr MappedText kDriveStrengths[] = {{0, u"    0"}, {1, u"  120"},  {3, u"   60"},
                                          {7, u"   40"}, {15, u"   30"}, {31, u"   24"},
                                          {63, u"   20"}};
constexpr MappedText kTerminations[] = {
    {0, u"    0"},   {1, u"  480"},   {4, u"  240"},   {5, u"  160"},   {12, u"  120"},
    {13, u"   96"},  {15, u"   80"},  {21, u"   68"},  {48, u"   60"},  {49, u" 53.3"},
    {52, u"   48"},  {53, u" 43.6"},  {112, u"   40"}, {113, u" 36.9"}, {116, u" 34.3"},
    {117, u"   32"}, {124, u"   30"}, {125, u" 28.2"}, {127, u" 26.7"}};

// Both channels count as populated until BoardMatchItemList has probed them. The index is the
// channel, which is also the value of kReadoutChannelA or kReadoutChannelB.
uint8_t gChannelPopulated[kChannels] = {1, 1};

template <size_t N>
const char16_t* Mapped(const MappedText (&table)[N], uint32_t value) {
  for (const MappedText& entry : table) {
    if (entry.value == value) return entry.text;
  }
  // A code that the table does not hold is shown as 0.
  return u"    0";
}

template <size_t N>
bool Contains(const MEMORY_TIMING_REGISTER (&table)[N], uint16_t question) {
  for (const MEMORY_TIMING_REGISTER& row : table) {
    if (row.prompt == question) return true;
  }
  return false;
}

uint8_t ControllerKind() {
  uint8_t kind = 0;
  ReadHwMonitorStatusBits(&kind, nullptr);
  return kind;
}

// The selection stays in the hardware after the call and decides which channel the following
// direct and indirect reads see. The register is read first so that the bits outside the selection
// field are kept.
void SelectController(size_t channel) {
  const uint32_t value = hardware::ReadMmio(kMemoryControllerSelect);
  hardware::WriteMmio(kMemoryControllerSelect,
                      channel == 0
                          ? value & ~kMemoryControllerSelectMask
                          : (value & ~kMemoryController1SelectClear) | kMemoryController1Select);
}

// Speaks for the channel chosen last by SelectController; one nonzero chip-select base is enough.
bool SelectedControllerHasMemory() {
  return hardware::ReadMmio(kMemoryChipSelectBase0) != 0 ||
         hardware::ReadMmio(kMemoryChipSelectBase2) != 0;
}

uint32_t NetworkRead(uint32_t address) {
  // The address must be written before the data register is read, and no other access through this
  // pair may come between the two.
  hardware::WriteMmio(kNetworkIndex, address);
  return hardware::ReadMmio(kNetworkData);
}

uint32_t ChannelUnit(uint8_t kind, size_t channel) {
  // The inequality works as an exclusive or: channel 0 uses unit A normally and unit B when the
  // channels are exchanged, and channel 1 the reverse.
  const bool first = (channel == 0) != MemoryChannelsExchanged(kind);
  return first ? kMemoryChannelUnitA : kMemoryChannelUnitB;
}

// Empty when the controller does not answer in time.
std::optional<uint32_t> IndirectRead(uint32_t index) {
  hardware::WriteMmio(kMemoryIndirectIndex, index);
  for (uint32_t poll = 0; poll < kIndirectPolls; ++poll) {
    // The index register also reports readiness, so it is polled itself, and the data register is
    // read only once the ready bit is set.
    if (hardware::ReadMmio(kMemoryIndirectIndex) & kMemoryIndirectReady) {
      return hardware::ReadMmio(kMemoryIndirectData);
    }
  }
  return std::nullopt;
}

uint32_t TimingValue(const MEMORY_TIMING_REGISTER& row, size_t channel) {
  const uint32_t value = hardware::ReadMmio(kPciExpressWindow + row.address);
  uint32_t result = 0;
  // kMemoryBothChannels is a marker in the shift field, not a shift count, so it has to be ruled
  // out before shifting.
  if (row.shift != kMemoryBothChannels) {
    result = (value >> row.shift) & row.mask;
  } else if (channel == 0) {
    result = value & row.mask;
  } else {
    // With a byte for each channel and a mask of 0xFF, a register value of 0x1234 gives 0x34 for
    // channel A and 0x12 for channel B.
    result =
        (value >> (row.prompt == kBothChannelsWordPrompt ? kUpperHalfShift : kSecondByteShift)) &
        row.mask;
  }
  // For this one prompt the shown count is the register's value plus one.
  return row.prompt == kLooseTimingPrompt ? result + 1 : result;
}

std::u16string DirectReadout(uint16_t question, size_t channel) {
  const bool populated = gChannelPopulated[channel] != 0;
  std::optional<uint32_t> timing;
  for (const MEMORY_TIMING_REGISTER& row : kControllerTimingRegisters) {
    if (row.prompt != question) continue;
    // Having a value marks the question as found even when the channel is empty, and then no
    // register is read. The loop goes on, so the last matching row decides.
    timing = 0;
    if (populated) {
      SelectController(channel);
      timing = TimingValue(row, channel);
    }
  }
  if (timing) return populated ? Format(u"%5d", *timing) : std::u16string(kEmptyChannel);
  for (const MEMORY_TIMING_REGISTER& row : kControllerIndexedRegisters) {
    if (row.prompt != question) continue;
    if (!populated) return std::u16string(kEmptyChannel);
    SelectController(channel);
    const auto data = IndirectRead(row.address);
    if (!data) return u"";
    const uint32_t value = (*data >> row.shift) & row.mask;
    // The drive strength prompts form one continuous range of ids; every other indexed question is
    // decoded as a termination.
    const bool drive =
        question >= kFirstDriveStrengthPrompt && question <= kLastDriveStrengthPrompt;
    return drive ? Mapped(kDriveStrengths, value) : Mapped(kTerminations, value);
  }
  return u"";
}

std::u16string NetworkReadout(uint8_t kind, uint16_t question, size_t channel) {
  if (!gChannelPopulated[channel]) return std::u16string(kEmptyChannel);
  // A question without a row in the table is shown as 0. When several rows match, the last one is
  // used.
  uint32_t value = 0;
  for (const MEMORY_TIMING_REGISTER& row : kNetworkTimingRegisters) {
    if (row.prompt != question) continue;
    value = (NetworkRead(ChannelUnit(kind, channel) + row.address) >> row.shift) & row.mask;
  }
  return Format(u"%5d", value);
}

std::u16string VoltageReadout(uint16_t question) {
  for (const VoltageRow& row : kVoltageRows) {
    if (row.prompt != question) continue;
    auto* reader = static_cast<VOLTAGE_READER_PROTOCOL*>(LocateInterface(row.service));
    uint64_t millivolts = 0;
    // A missing service, a failed read and a reading of zero all end the search and give "0.000V".
    if (!reader || EFI_ERROR(reader->Read(&millivolts)) || millivolts == 0) break;
    const uint64_t fraction = millivolts % kMillivoltsPerVolt;
    // The fraction is padded to three digits, so 1050 millivolts become "1.050V" and not "1.50V".
    return Format(u"%d.%03dV", millivolts / kMillivoltsPerVolt, fraction);
  }
  return u"0.000V";
}

std::u16string Readout(uint16_t question, uint8_t type) {
  switch (type) {
    case kReadoutChannelA:
    case kReadoutChannelB: {
      const uint8_t kind = ControllerKind();
      // The type is passed on as the channel index, which works because the two channel types are
      // 0 and 1.
      if (kind == kDirectMemoryController) return DirectReadout(question, type);
      if (IsNetworkMemoryController(kind)) return NetworkReadout(kind, question, type);
      return u"";
    }
    case kReadoutConstant: return Format(u"%3d", 0);
    case kReadoutVoltage: return VoltageReadout(question);
    // The two count types also end here and get an empty text.
    default: return u"";
  }
}

}  // namespace

uint8_t BoardMatchItemList(uint16_t question, uint8_t* readout) {
  const uint8_t kind = ControllerKind();
  if (kind == kDirectMemoryController) {
    // The channels are probed on every call, before it is known whether the question has a timing
    // readout. The second channel stays selected afterwards.
    for (size_t channel = 0; channel < kChannels; ++channel) {
      SelectController(channel);
      gChannelPopulated[channel] = SelectedControllerHasMemory() ? 1 : 0;
    }
    if (Contains(kControllerTimingRegisters, question) ||
        Contains(kControllerIndexedRegisters, question)) {
      *readout = kTimingReadout;
      return 1;
    }
  } else if (IsNetworkMemoryController(kind)) {
    for (size_t channel = 0; channel < kChannels; ++channel) {
      const uint32_t unit = ChannelUnit(kind, channel);
      gChannelPopulated[channel] =
          (NetworkRead(unit + kMemoryUnitPopulated) & kMemoryUnitPopulatedMask) ? 1 : 0;
    }
    if (Contains(kNetworkTimingRegisters, question)) {
      *readout = kTimingReadout;
      return 1;
    }
  }
  // Questions that match no timing table come here for every kind of controller, so voltage
  // readouts do not depend on the controller being known.
  for (const VoltageRow& row : kVoltageRows) {
    if (row.prompt != question) continue;
    *readout = kVoltageReadout;
    return 1;
  }
  return 0;
}

void FormatVoltageText(uint16_t question, uint8_t type, char16_t** text) {
  // The pointer must be null or hold a pool text on entry, because whatever it holds is freed.
  if (*text) PoolDeleter{}(*text);
  *text = NewFactText(Readout(question, type));
}

}  // namespace qx
