/*
 * Checks the board facts: the info and DIMM texts, the ratio and processor-name formatting, and
 * the overclocking mode. A test puts readings and setup variables into the bench's maps, installs
 * the services it needs, and calls the code under test, which finds them as protocols. Tests that
 * leave services out pin down what is shown without them. Texts come back in pool memory that the
 * caller frees, so most cases go through Info, which copies the text and releases it.
 */
#include "frontend/board/board_facts.h"

#include <string>

#include "frontend/board/board_texts.h"
#include "runtime/pool.h"
#include "tests/host/frontend/board/board_fixture.h"
#include "uefi/board/dimm_info.h"

namespace qx {
namespace {

using fake::BoardBench;

// The text of an info code, or "(null)".
std::u16string Info(int32_t code, uint64_t* raw = nullptr) {
  // Starts as null so that a code which sets no text can be told apart from one that sets an empty
  // text.
  char16_t* text = nullptr;
  uint64_t ignored = 0;
  EXPECT_EQ(BoardGetInfoText(code, &text, raw ? raw : &ignored), EFI_SUCCESS);
  std::u16string result = text ? std::u16string(text) : u"(null)";
  if (text) PoolDeleter{}(text);
  return result;
}

// The colour escapes come before the text itself, so an expected warning is the red escape
// followed by the plain reading.
const std::u16string kRed(kWarningEscape);
const std::u16string kGrey(kGreyEscape);

TEST(BoardFacts, InfoTextsShowReadingsAndWarnOutOfRange) {
  BoardBench bench;
  bench.InstallAll();
  // The stored limit is not in RPM: with 5, a reading of 600 RPM still warns and 601 does not.
  bench.Variable<FAN_SETTINGS>().fans[1].speedLimit = 5;
  const struct {
    Sensor sensor;
    // Voltages are in thousandths, so 1630 reads 1.630 V. Temperatures are in tenths and cut, not
    // rounded: 849 shows 84°C, and 850 is the first value that warns.
    int32_t reading;
    int32_t code;
    std::u16string text;
  } kCases[] = {
      {Sensor::CoreVoltage, 1630, kInfoCoreVoltage, u"1.630 V"},
      {Sensor::CoreVoltage, 1631, kInfoCoreVoltage, kRed + u"1.631 V"},
      {Sensor::ProcessorTemperature, 849, kInfoProcessorTemperature, u"84°C"},
      {Sensor::ProcessorTemperature, 850, kInfoProcessorTemperature, kRed + u"85°C"},
      {Sensor::Rail12V, 12000, kInfoRail12V, u"12.000 V"},
      {Sensor::Rail5V, 4499, kInfoRail5V, kRed + u"4.499 V"},
      {Sensor::ProcessorFan, 0, kInfoProcessorFan, kGrey + u"N/A"},
      {Sensor::ProcessorFan, 300, kInfoProcessorFan, u"300 RPM"},  // Limit 0 never warns.
      {Sensor::ChassisFan1, 600, kInfoChassisFan1, kRed + u"600 RPM"},
      {Sensor::ChassisFan1, 601, kInfoChassisFan1, u"601 RPM"},
      {Sensor::ChassisFan1, 0, kInfoChassisFan1, kGrey + u"N/A"},
  };
  for (const auto& row : kCases) {
    // The fake sensor looks its reading up at call time, so each row takes effect without
    // installing anything again.
    BoardBench::readings[row.sensor] = row.reading;
    uint64_t raw = 0;
    EXPECT_EQ(Info(row.code, &raw), row.text) << row.reading;
  }
  EXPECT_EQ(Info(kInfoUnusedVoltage), u"0.000 V");
  // Codes 19 and 20 succeed but set no text; Info itself checks the success.
  EXPECT_EQ(Info(19), u"(null)");
  EXPECT_EQ(Info(20), u"(null)");
  // The figures come from the bench's clock record: 16384 and 3200 here, and 1000 tenths of a
  // megahertz for the reference clock below.
  EXPECT_EQ(Info(kInfoMemory), u"16384 MB (DDR4 3200MHz)");
  EXPECT_EQ(Info(kInfoReferenceClock), u"100.0 MHz");
  EXPECT_EQ(Info(kInfoBoard), u"NERIX B810Q-K R1.0    BIOS Ver. 1201");
}

// The fraction is three digits wide before its trailing zeros go: 36050 leaves 050, shown as .05,
// while 36500 leaves 500, shown as .5. Dropping the leading zero would turn 36.05 into 36.5.
TEST(BoardFacts, RatioKeepsTheFractionsZeros) {
  const struct {
    uint64_t thousandths;
    std::u16string text;
  } kCases[] = {{36000, u"36x"},    {36500, u"36.5x"},   {36250, u"36.25x"},
                {36050, u"36.05x"}, {36005, u"36.005x"}, {36125, u"36.125x"}};
  for (const auto& row : kCases) EXPECT_EQ(RatioText(row.thousandths), row.text);

  BoardBench bench;
  bench.InstallAll();
  EXPECT_EQ(Info(kInfoRatio), u"36.05x");
}

// The name with two spaces has them at offsets 20 and 40, and the break goes to the first, so the
// later one comes too late. A name of 37 characters, or one without a space, stays whole.
TEST(BoardFacts, LongProcessorNamesBreakAtTheirLastEarlySpace) {
  const struct {
    std::string name;
    std::string broken;
  } kCases[] = {
      {std::string(37, 'a'), std::string(37, 'a')},
      {std::string(20, 'a') + " " + std::string(19, 'b') + " cccc",
       std::string(20, 'a') + "\n" + std::string(19, 'b') + " cccc"},
      {std::string(45, 'a'), std::string(45, 'a')},
  };
  // Each row is copied because the break is written into the name's own buffer; a newline replaces
  // the space, so the length stays the same.
  for (auto row : kCases) {
    BreakProcessorName(row.name.data());
    EXPECT_EQ(row.name, row.broken);
  }
}

TEST(BoardFacts, MissingServicesGiveZerosAndNotAvailable) {
  // Neither sensors, clocks, names nor modules: zeros and blanks, never a crash.
  BoardBench bench;
  // The setup variables must be there even in this test: without them no text is made at all, and
  // the zeros could not be seen.
  bench.Variable<SETUP_DATA>();
  bench.Variable<FAN_SETTINGS>();
  bench.InstallSetup();
  EXPECT_EQ(Info(kInfoCoreVoltage), u"0.000 V");
  EXPECT_EQ(Info(kInfoProcessorName), u" ");
  EXPECT_EQ(Info(kInfoProcessorFan), kGrey + u"N/A");
  EXPECT_EQ(Info(kInfoMemorySize), u"0 MB");

  char16_t* dimm = nullptr;
  BoardGetDimmText(1, &dimm);
  ASSERT_NE(dimm, nullptr);
  // With no module service the value after the label stays blank; N/A is kept for a service that
  // reports an empty slot.
  EXPECT_EQ(std::u16string(dimm), kGrey + u"DIMM_B1: " + std::u16string(kValueEscape));
  PoolDeleter{}(dimm);

  // Both start at 9 so that the zeros below can only come from the failing call.
  uint8_t kind = 9, flag = 9;
  EXPECT_TRUE(EFI_ERROR(ReadHwMonitorStatusBits(&kind, &flag)));
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(flag, 0);
}

TEST(BoardFacts, WithoutTheSetupVariablesTextsAreLeftAlone) {
  BoardBench bench;
  bench.InstallSensors();
  char16_t* text = nullptr;
  uint64_t raw = 0;
  // Success does not promise a text: callers must look at the pointer as well as the status.
  EXPECT_EQ(BoardGetInfoText(kInfoCoreVoltage, &text, &raw), EFI_SUCCESS);
  EXPECT_EQ(text, nullptr);
  uint8_t mode = 0, count = 0;
  EXPECT_TRUE(EFI_ERROR(GetOcModeSetting(&mode, &count)));
  EXPECT_EQ(BoardPageAnimationEnabled(), 0);
}

// Answers for slot 0 only. The copy writes no terminator, so what follows the six letters is
// whatever the caller's record already held.
EFI_STATUS EFIAPI OneModule(uint8_t slot, DIMM_INFO_RECORD* record) {
  if (slot != 0) return EFI_NOT_FOUND;
  std::u16string name = u"Kelvar";
  std::copy(name.begin(), name.end(), record->Name);
  record->Megabytes = 8192;
  record->Megahertz = 3200;
  return EFI_SUCCESS;
}

TEST(BoardFacts, DimmTextsNameTheModuleOrAnEmptySlot) {
  DIMM_INFO_PROTOCOL dimms{OneModule};
  ASSERT_EQ(InstallProtocol(dimms), EFI_SUCCESS);
  const std::u16string value(kValueEscape);
  for (const auto& [slot, expected] :
       {std::pair{uint8_t{0}, kGrey + u"DIMM_A1: " + value + u"Kelvar 8192MB 3200MHz"},
        std::pair{uint8_t{1}, kGrey + u"DIMM_B1: " + value + u"N/A"}}) {
    char16_t* text = nullptr;
    BoardGetDimmText(slot, &text);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), expected);
    BoardGetDimmText(slot, &text);  // A text that is there stays.
    EXPECT_EQ(std::u16string(text), expected);
    PoolDeleter{}(text);
  }
}

TEST(BoardFacts, OcModeWritesTheTuningStoreAndNoticesOtherChanges) {
  BoardBench bench;
  bench.InstallAll();
  BoardDataInit();
  // These references point into the cached variables themselves, so they show what the code under
  // test writes there.
  auto& store = bench.Variable<TUNING_SETTINGS>();
  auto& setup = bench.Variable<SETUP_DATA>();
  setup.ocMode = OcMode::Normal;
  SyncOcModeWithOcSettings();
  EXPECT_EQ(SetOcModeSetting(0), EFI_SUCCESS);
  EXPECT_EQ(setup.ocMode, OcMode::PowerSaving);
  EXPECT_EQ(store.powerSaving, 1);
  EXPECT_EQ(store.performanceBoost, 0);
  // The tuning store still holds what the mode wrote, so this sync must leave the mode alone.
  SyncOcModeWithOcSettings();
  EXPECT_EQ(setup.ocMode, OcMode::PowerSaving);

  store.performanceBoost = 1;  // Changed on the tuning form.
  SyncOcModeWithOcSettings();
  EXPECT_EQ(setup.ocMode, OcMode::Customized);
  EXPECT_EQ(gRememberedOcMode, 3);
}

}  // namespace
}  // namespace qx
