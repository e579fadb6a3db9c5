/*
 * Supplies the functions and counts behind `gBoardFacts`, which turn board readings into numbers
 * or coloured texts and change the overclock mode. A text request runs from an info code through
 * `RawValue`, which looks up the needed protocol at each call, to a formatter and then a pool
 * buffer that the caller holds. The overclock functions work directly on cached variable buffers
 * and share the remembered tuning bytes, by which a later change to the tuning store is noticed.
 * `BoardDataInit` has to come first for them, because applying, synchronising and remembering do
 * nothing while `gBoardSetup` is null.
 */
#include "frontend/board/board_facts.h"

#include "build_settings.h"
#include "core/variables/variable_cache.h"
#include "frontend/board/board_texts.h"
#include "frontend/board/fan_model.h"
#include "frontend/board/memory_readouts.h"
#include "frontend/board/storage_list.h"
#include "runtime/format.h"
#include "runtime/pool.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "uefi/board/board_clock_info.h"
#include "uefi/board/board_sensor.h"
#include "uefi/board/cpu_name.h"
#include "uefi/board/dimm_info.h"
#include "uefi/board/hw_monitor_register.h"
#include "uefi/board/setup_variables.h"
#include "uefi/board/tuning_variables.h"
#include "uefi/board/voltage_reader.h"

namespace qx {
namespace {

// One more than the rows of `kOcModeBytes`: mode 3 has no bytes of its own, so applying it leaves
// the tuning store as it is.
constexpr uint8_t kOcModeCount = 4;
// Marks a remembered byte that has not been recorded yet; `SyncOcModeWithOcSettings` then takes
// its baseline from the store.
constexpr uint8_t kUnknown = 0xFF;
constexpr uint8_t kKindMask = 0x0F;
constexpr uint8_t kFlagShift = 7;
// Sensor temperatures come in tenths of a degree. The division drops the fraction before the
// limits are tested, so 849 reads as 84 and stays plain, while 850 reads as 85 and is warned.
constexpr int32_t kTenthsPerDegree = 10;

// Above these a reading is shown in the warning colour.
constexpr int64_t kCoreVoltageLimit = 1630;
constexpr int64_t kProcessorHeatLimit = 84;
constexpr int64_t kBoardHeatLimit = 59;
constexpr int64_t kMemoryVoltageLimit = 2000;

struct RailRange {
  int64_t lowest;
  int64_t highest;
};
// Each range is the nominal voltage plus or minus ten percent, in millivolts. Both ends still
// count as in range; a missing sensor reads 0 and therefore shows as a warning.
constexpr RailRange k3V3Range{2970, 3630};
constexpr RailRange k5VRange{4500, 5500};
constexpr RailRange k12VRange{10800, 13200};

// Indexed by slot number. Eight units hold the seven characters of a name and its terminator, so a
// longer name needs a wider array.
constexpr char16_t kDimmSlotNames[][8] = {u"DIMM_A1", u"DIMM_B1"};

// What each overclock mode writes into the tuning store.
struct OcModeBytes {
  uint8_t powerSaving;
  uint8_t performanceBoost;
};
// Indexed by the numeric value of the stored mode, so the rows must keep the order of the modes.
constexpr OcModeBytes kOcModeBytes[] = {{1, 0}, {0, 0}, {0, 1}};

// The tuning bytes that belong to the current mode. Whatever writes the store on behalf of a mode
// must update these too, or the next synchronisation takes the write for a manual change.
uint8_t gRememberedPowerSaving = kUnknown;
uint8_t gRememberedBoost = kUnknown;

uint8_t ReturnZero() {
  return 0;
}

EFI_STATUS ReturnZeroStatus(uint8_t) {
  return EFI_SUCCESS;
}

// The member pointer lets one lookup and one null check serve voltages, temperatures and fan
// speeds. A missing protocol gives 0, which callers can't tell from a real reading of 0.
int64_t SensorValue(int32_t (*EFIAPI BOARD_SENSOR_PROTOCOL::*read)(Sensor), Sensor sensor) {
  const auto* sensors = LocateProtocol<BOARD_SENSOR_PROTOCOL>();
  return sensors ? int64_t{(sensors->*read)(sensor)} : 0;
}

uint64_t ClockField(uint32_t BOARD_CLOCK_INFO_PROTOCOL::*field) {
  const auto* clocks = LocateProtocol<BOARD_CLOCK_INFO_PROTOCOL>();
  return clocks ? uint64_t{clocks->*field} : 0;
}

uint64_t MemoryVoltage() {
  auto* reader = LocateProtocol<DRAM_VOLTAGE_PROTOCOL>();
  uint64_t millivolts = 0;
  // A failed read may have left something in the variable, so it is cleared again.
  if (reader && EFI_ERROR(reader->Read(&millivolts))) millivolts = 0;
  return millivolts;
}

// Clock and memory codes are answered by the first switch, and the rest fall through to the sensor
// switch. Codes in neither, such as 6 and 9, give 0. Negative sensor values wrap into the unsigned
// result and are recovered by `Signed`.
uint64_t RawValue(int32_t code) {
  switch (code) {
    case kRawProcessorMegahertz: return ClockField(&BOARD_CLOCK_INFO_PROTOCOL::ProcessorMegahertz);
    case kRawReferenceTenths:
      return ClockField(&BOARD_CLOCK_INFO_PROTOCOL::ReferenceTenthsMegahertz);
    case kRawRatioThousandths: return ClockField(&BOARD_CLOCK_INFO_PROTOCOL::RatioThousandths);
    case kRawMemoryMegahertz: return ClockField(&BOARD_CLOCK_INFO_PROTOCOL::MemoryMegahertz);
    case kRawMemoryMegabytes: return ClockField(&BOARD_CLOCK_INFO_PROTOCOL::MemoryMegabytes);
    case kRawMemoryMillivolts: return MemoryVoltage();
    default: break;
  }
  using P = BOARD_SENSOR_PROTOCOL;
  switch (code) {
    case kRawCoreMillivolts: return SensorValue(&P::GetVoltage, Sensor::CoreVoltage);
    case kRawProcessorCelsius:
      return SensorValue(&P::GetTemperature, Sensor::ProcessorTemperature) / kTenthsPerDegree;
    case kRawBoardCelsius:
      return SensorValue(&P::GetTemperature, Sensor::BoardTemperature) / kTenthsPerDegree;
    case kRaw12VMillivolts: return SensorValue(&P::GetVoltage, Sensor::Rail12V);
    case kRaw5VMillivolts: return SensorValue(&P::GetVoltage, Sensor::Rail5V);
    case kRaw3V3Millivolts: return SensorValue(&P::GetVoltage, Sensor::Rail3V3);
    case kRawProcessorFan: return SensorValue(&P::GetFanSpeed, Sensor::ProcessorFan);
    case kRawChassisFan1: return SensorValue(&P::GetFanSpeed, Sensor::ChassisFan1);
    case kRawChassisFan2: return SensorValue(&P::GetFanSpeed, Sensor::ChassisFan2);
    // The three unfitted fans share one sensor selector, so the codes stay valid for callers that
    // ask for them.
    case kRawUnfittedFan1:
    case kRawUnfittedFan2:
    case kRawUnfittedFan3: return SensorValue(&P::GetFanSpeed, Sensor::NotFitted);
    default: return 0;
  }
}

// Undoes the wrap of `RawValue`: -5 degrees travels as a huge unsigned number and returns as -5.
// Compared unsigned, it would exceed every heat limit.
int64_t Signed(int32_t code) {
  return static_cast<int64_t>(RawValue(code));
}

bool Outside(int64_t value, RailRange range) {
  return value < range.lowest || value > range.highest;
}

std::u16string ProcessorNameText() {
  auto* names = LocateProtocol<CPU_NAME_PROTOCOL>();
  CPU_NAME_RECORD* record = nullptr;
  if (!names || EFI_ERROR(names->GetRecord(names, 0, &record)) || !record || !record->Name) {
    return u" ";
  }
  // The name is edited in place in the record's own buffer, before it is copied into the text.
  BreakProcessorName(record->Name);
  return Format(u"%a", record->Name);
}

// Pairs the raw code that gives a fan's speed with the index of its entry in the fan settings,
// where its lower limit is kept.
struct FanText {
  int32_t raw;
  size_t fan;
};

// Gives nothing for codes that aren't fans, which sends the caller on to `InfoText`. The unfitted
// fan uses entry 0, so it is measured against the processor fan's limit.
std::optional<FanText> FanOfInfo(int32_t code) {
  switch (code) {
    case kInfoProcessorFan: return FanText{kRawProcessorFan, 0};
    case kInfoChassisFan1: return FanText{kRawChassisFan1, 1};
    case kInfoChassisFan2: return FanText{kRawChassisFan2, 2};
    case kInfoUnfittedFan: return FanText{kRawUnfittedFan3, 0};
    default: return std::nullopt;
  }
}

// Builds the text of each code except the fans, which need the stored limits. An unknown code
// gives no value, and `ReplaceText` turns that into a null pointer.
std::optional<std::u16string> InfoText(int32_t code) {
  switch (code) {
    case kInfoBoard:
      // The running firmware's own model and version, as the Main tab and the updater show them.
      return Format(u"%s    BIOS Ver. %a", settings::kBoardModel, BoardRunningFirmware().version);
    case kInfoProcessorName: return ProcessorNameText();
    case kInfoProcessorClock: return Format(u"%d MHz", RawValue(kRawProcessorMegahertz));
    case kInfoReferenceClock: {
      const uint64_t tenths = RawValue(kRawReferenceTenths);
      // The reading is in tenths of a megahertz: 1005 is shown as "100.5 MHz".
      return Format(u"%d.%d MHz", tenths / 10, tenths % 10);
    }
    case kInfoRatio: return RatioText(RawValue(kRawRatioThousandths));
    case kInfoCoreVoltage: {
      const int64_t millivolts = Signed(kRawCoreMillivolts);
      // The limit itself is still allowed: 1630 is plain and 1631 is red.
      return VoltsText(millivolts, millivolts > kCoreVoltageLimit);
    }
    case kInfoProcessorTemperature: {
      const int64_t celsius = Signed(kRawProcessorCelsius);
      return WarnedText(Format(u"%d°C", celsius), celsius > kProcessorHeatLimit);
    }
    case kInfoBoardTemperature: {
      const int64_t celsius = Signed(kRawBoardCelsius);
      return WarnedText(Format(u"%d°C", celsius), celsius > kBoardHeatLimit);
    }
    case kInfoMemory:
      return Format(u"%d MB (DDR4 %dMHz)", RawValue(kRawMemoryMegabytes),
                    RawValue(kRawMemoryMegahertz));
    case kInfoMemoryClock: return Format(u"%d MHz", RawValue(kRawMemoryMegahertz));
    case kInfoMemoryVoltage: {
      const int64_t millivolts = Signed(kRawMemoryMillivolts);
      return VoltsText(millivolts, millivolts > kMemoryVoltageLimit);
    }
    // No sensor is read here, so the text is the constant "0.000 V".
    case kInfoUnusedVoltage: return VoltsText(0);
    case kInfoMemorySize: return Format(u"%d MB", RawValue(kRawMemoryMegabytes));
    case kInfoRail3V3: {
      const int64_t millivolts = Signed(kRaw3V3Millivolts);
      return VoltsText(millivolts, Outside(millivolts, k3V3Range));
    }
    case kInfoRail5V: {
      const int64_t millivolts = Signed(kRaw5VMillivolts);
      return VoltsText(millivolts, Outside(millivolts, k5VRange));
    }
    case kInfoRail12V: {
      const int64_t millivolts = Signed(kRaw12VMillivolts);
      return VoltsText(millivolts, Outside(millivolts, k12VRange));
    }
    default: return std::nullopt;
  }
}

// Frees the old text before storing the new one, so `*text` must be null or a pool buffer on
// entry. It ends up null when there is no value or the pool is exhausted.
void ReplaceText(char16_t** text, const std::optional<std::u16string>& value) {
  if (*text) PoolDeleter{}(*text);
  *text = value ? NewFactText(*value) : nullptr;
}

// The result points into the cached variable, not at a copy: writing through it changes what every
// other user of that buffer sees.
TUNING_SETTINGS* TuningStore() {
  return reinterpret_cast<TUNING_SETTINGS*>(
      FindBoardVariable(TUNING_SETTINGS::kName, TUNING_SETTINGS::kGuid, sizeof(TUNING_SETTINGS)));
}

SETUP_DATA* SetupVariable() {
  return reinterpret_cast<SETUP_DATA*>(
      FindBoardVariable(SETUP_DATA::kName, SETUP_DATA::kGuid, sizeof(SETUP_DATA)));
}

}  // namespace

BOARD_SETUP_PROTOCOL* gBoardSetup = nullptr;
MEMORY_PROFILE_PROTOCOL* gMemoryProfile = nullptr;
uint8_t gRememberedOcMode = kUnknown;

// The table stays writable because `LoadFanModel` sets the fan count again. The switch functions
// are filled in although the switch is marked absent, so the pointers are never null.
BOARD_FACTS gBoardFacts{
    .cpuMonitorRows = 5,
    .memoryMonitorRows = 3,
    .voltageMonitorRows = 3,
    .getRawValue = BoardGetRawValue,
    .fanCount = kFanCount,
    .dimmSlotCount = std::size(kDimmSlotNames),
    .getDimmText = BoardGetDimmText,
    .getInfoText = BoardGetInfoText,
    .qxFanRows = kFanCount,
    .getOcModeSetting = GetOcModeSetting,
    .setOcModeSetting = SetOcModeSetting,
    .storagePortCount = kStoragePortCount,
    .getStorageText = BoardGetStorageText,
    .boardSwitchPresent = 0,
    .boardSwitchGet = ReturnZero,
    .boardSwitchSet = ReturnZeroStatus,
    .matchItemList = BoardMatchItemList,
    .formatVoltageText = FormatVoltageText,
};

// Works before `BoardDataInit` too, by looking the protocol up for that call. The size check
// matters because callers cast the buffer to a structure of `minimumSize` bytes; a shorter
// variable would be read past its end. The caller must not free the result.
uint8_t* FindBoardVariable(const char16_t* name, const EFI_GUID& guid, size_t minimumSize) {
  auto* setup = gBoardSetup ? gBoardSetup : LocateProtocol<BOARD_SETUP_PROTOCOL>();
  void* buffer = nullptr;
  size_t size = 0;
  if (!setup || EFI_ERROR(setup->FindCachedVariable(name, &guid, &buffer, &size)) || !buffer ||
      size < minimumSize) {
    return nullptr;
  }
  return static_cast<uint8_t*>(buffer);
}

EFI_STATUS BoardGetRawValue(int32_t code, uint64_t* value) {
  *value = RawValue(code);
  return EFI_SUCCESS;
}

ROM_FACTS BoardRunningFirmware() {
  return RunningRomFacts(
      {UnicodeToAscii(settings::kBoardModel), settings::kFirmwareVersion, settings::kFirmwareDate});
}

// Fan codes are tried first, since `InfoText` doesn't know them and would clear the text. Only
// they write `raw`. When the setup or fan variable is missing, the call still succeeds and leaves
// both outputs untouched.
EFI_STATUS BoardGetInfoText(int32_t code, char16_t** text, uint64_t* raw) {
  const auto* fans = reinterpret_cast<FAN_SETTINGS*>(
      FindBoardVariable(FAN_SETTINGS::kName, FAN_SETTINGS::kGuid, sizeof(FAN_SETTINGS)));
  if (!SetupVariable() || !fans) return EFI_SUCCESS;
  if (const auto fan = FanOfInfo(code)) {
    const uint64_t speed = RawValue(fan->raw);
    if (raw) *raw = speed;
    // The qualified name reaches the function that builds the text; the unnamed namespace has a
    // structure of the same name.
    ReplaceText(text, qx::FanText(static_cast<int64_t>(speed), fans->fans[fan->fan].speedLimit));
    return EFI_SUCCESS;
  }
  ReplaceText(text, InfoText(code));
  return EFI_SUCCESS;
}

void BoardGetDimmText(uint8_t slot, char16_t** text) {
  // An existing text is kept, unlike in `BoardGetInfoText`, so a caller who wants a new reading
  // must free it and pass null.
  if (*text) return;
  std::u16string value = std::u16string(kGreyEscape);
  // A slot beyond the name table gets an empty label instead of reading past the array.
  value += Format(u"%s: ", slot < std::size(kDimmSlotNames) ? kDimmSlotNames[slot] : u"");
  value += kValueEscape;
  if (auto* dimms = LocateProtocol<DIMM_INFO_PROTOCOL>()) {
    DIMM_INFO_RECORD record{};
    if (EFI_ERROR(dimms->GetDimm(slot, &record))) {
      value += kNotAvailable;
    } else {
      // Ends the name even if it fills its whole array, since the formatting reads up to a
      // terminator.
      record.Name[kDimmNameUnits - 1] = 0;
      value += Format(u"%s %dMB %dMHz", record.Name, record.Megabytes, record.Megahertz);
    }
  }
  *text = NewFactText(value);
}

// On failure neither output is written, so callers must check the status before using them.
EFI_STATUS GetOcModeSetting(uint8_t* mode, uint8_t* count) {
  if (!LocateProtocol<BOARD_SETUP_PROTOCOL>()) return EFI_NOT_FOUND;
  const SETUP_DATA* setup = SetupVariable();
  if (!setup) return EFI_NOT_FOUND;
  *mode = static_cast<uint8_t>(setup->ocMode);
  *count = kOcModeCount;
  return EFI_SUCCESS;
}

EFI_STATUS SetOcModeSetting(uint8_t mode) {
  if (!LocateProtocol<BOARD_SETUP_PROTOCOL>()) return EFI_NOT_FOUND;
  SETUP_DATA* setup = SetupVariable();
  if (!setup) return EFI_NOT_FOUND;
  // Choosing the current mode again must not rewrite the tuning bytes or ask for a reset.
  if (static_cast<uint8_t>(setup->ocMode) == mode) return EFI_SUCCESS;
  setup->ocMode = static_cast<OcMode>(mode);
  // Must follow the assignment above, because the function reads the mode back from the same
  // cached buffer.
  ApplyOcModeToOcSettings();
  gResetRequired = true;
  return EFI_SUCCESS;
}

void ApplyOcModeToOcSettings() {
  if (!gBoardSetup) return;
  const SETUP_DATA* setup = SetupVariable();
  TUNING_SETTINGS* store = TuningStore();
  // A missing setup variable gets an index past the table, so the next test covers it together
  // with modes that have no row.
  const auto mode = setup ? static_cast<size_t>(setup->ocMode) : std::size(kOcModeBytes);
  if (!store || mode >= std::size(kOcModeBytes)) return;
  // Store and remembered byte change together, so this write isn't mistaken for a manual change.
  // Mode 2, for example, sets power saving to 0 and performance boost to 1.
  store->powerSaving = gRememberedPowerSaving = kOcModeBytes[mode].powerSaving;
  store->performanceBoost = gRememberedBoost = kOcModeBytes[mode].performanceBoost;
}

// Switches the mode to customized when the tuning bytes were changed apart from it. After mode 0
// stored 1 and 0, for instance, a power saving byte of 0 no longer matches. The remembered bytes
// stay as they were, so the difference persists until they are recorded or applied anew.
void SyncOcModeWithOcSettings() {
  if (!gBoardSetup) return;
  const TUNING_SETTINGS* store = TuningStore();
  SETUP_DATA* setup = SetupVariable();
  if (!store || !setup) return;
  // With either byte unknown, both are taken from the store, so this first call finds no
  // difference.
  if (gRememberedPowerSaving == kUnknown || gRememberedBoost == kUnknown) {
    gRememberedPowerSaving = store->powerSaving;
    gRememberedBoost = store->performanceBoost;
  }
  if (store->powerSaving != gRememberedPowerSaving || store->performanceBoost != gRememberedBoost) {
    setup->ocMode = OcMode::Customized;
    gRememberedOcMode = static_cast<uint8_t>(OcMode::Customized);
  }
}

// Makes the present mode and tuning bytes the new baseline, so that differences up to now no
// longer count as a change.
void RememberOcSettings() {
  if (!gBoardSetup) return;
  const TUNING_SETTINGS* store = TuningStore();
  const SETUP_DATA* setup = SetupVariable();
  if (!store || !setup) return;
  gRememberedOcMode = static_cast<uint8_t>(setup->ocMode);
  gRememberedPowerSaving = store->powerSaving;
  gRememberedBoost = store->performanceBoost;
}

uint8_t BoardPageAnimationEnabled() {
  const SETUP_DATA* setup = SetupVariable();
  // A missing setup variable counts as animation off.
  return setup && setup->pageAnimationOff == 0 ? 1 : 0;
}

// Either output may be null. A status of 0x85 gives kind 5 and flag 1. When the protocol exists
// but the read fails, both are 0 and the call still succeeds.
EFI_STATUS ReadHwMonitorStatusBits(uint8_t* kind, uint8_t* flag) {
  auto* monitor = LocateProtocol<HW_MONITOR_REGISTER_PROTOCOL>();
  uint8_t status = 0;
  if (!monitor) {
    if (kind) *kind = 0;
    if (flag) *flag = 0;
    return EFI_NOT_FOUND;
  }
  if (EFI_ERROR(monitor->ReadMonitorRegister(monitor, kMonitorStatusRegister, &status))) status = 0;
  if (kind) *kind = status & kKindMask;
  if (flag) *flag = status >> kFlagShift;
  return EFI_SUCCESS;
}

void BoardDataInit() {
  if (!gBoardSetup) gBoardSetup = LocateProtocol<BOARD_SETUP_PROTOCOL>();
  // Nothing else is loaded without the setup protocol. As the pointer stays null, a later call
  // tries again.
  if (!gBoardSetup) return;
  gMemoryProfile = LocateProtocol<MEMORY_PROFILE_PROTOCOL>();
  LoadFanModel();
  BoardBuildStorageList();
}

}  // namespace qx
