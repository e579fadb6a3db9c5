/*
 * Checks how a fan profile or manual curve becomes controller registers, stored settings and the
 * shared fan model. A test plants base curves and settings, calls LoadFanModel to build the model
 * from them, and then applies a curve or replays the settings. The bench records register writes
 * both in order and as final bank contents, so a test can check either the sequence or the end
 * state. The remaining tests cover reloading, the commands that replace values, and the limits on
 * manual curves.
 */
#include <utility>
#include <vector>

#include "core/hooks/hook_table.h"
#include "frontend/board/board_facts.h"
#include "frontend/board/fan_model.h"
#include "runtime/bytes.h"
#include "runtime/event.h"
#include "tests/host/frontend/board/board_fixture.h"
#include "tests/host/support/firmware.h"

namespace qx {
namespace {

using fake::BoardBench;
using Writes = std::vector<std::pair<int, int>>;

constexpr int Bank0(int index) {
  return index;
}
// Packs bank and register as the bench's write log does, so expected entries compare directly:
// register 0x21 becomes 0x221.
constexpr int Bank2(int index) {
  return 2 << 8 | index;
}

// Chassis fan 1's PWM base curve, and the board's Silent offsets.
void PlantBaseCurves(BoardBench& bench) {
  auto& configuration = bench.Variable<FAN_CONFIGURATION>();
  // Five temperatures, then duties; the fifth duty is left at 0, yet a loaded profile ends at 255.
  configuration.fans[1].pwm = {{30, 40, 50, 60, 70}, {60, 100, 150, 200}};
  // Offsets move the temperatures, not the duties. Silent adds its own, so 30 becomes 35; Turbo
  // subtracts, so 30 becomes 20.
  for (auto& offset : configuration.silent.pwm) offset = 5;
  for (auto& offset : configuration.turbo.pwm) offset = 10;
}

TEST(FanProgramming, SilentOnTheFirstChassisFanProgramsItsTwoSlopes) {
  BoardBench bench;
  bench.InstallAll();
  PlantBaseCurves(bench);
  bench.Variable<FAN_SETTINGS>().fans[1].controlMode = FanControlMode::Pwm;
  LoadFanModel();
  // Drops whatever was logged before, so that the comparison covers ApplyFanCurve alone.
  BoardBench::writes.clear();
  const uint32_t unused[10] = {};
  // Fans are addressed by number, starting at 14 for fans[0], so 15 is fans[1]. The all-zero
  // points must leave no trace, since a named profile uses the board's curve.
  ApplyFanCurve(15, kProfileSilent, unused, kDrivePwm, 0);

  // Silent: (35, 60), (45, 100), (55, 255); slopes 4.0 and 15.5 duty steps a degree.
  const Writes expected = {
      {Bank2(0x21), 0},    {Bank0(0x68), 0x80}, {Bank0(0x69), 35},   {Bank0(0x6A), 55},
      {Bank0(0x6B), 60},   {Bank0(0x6C), 32},   {Bank0(0x6D), 0},    {Bank2(0x20), 45},
      {Bank2(0x23), 0},    {Bank2(0x21), 0xDC}, {Bank2(0x25), 0},    {Bank2(0x29), 0},
      {Bank0(0x16), 0x80}, {Bank0(0x0A), 0x80}, {Bank0(0x0A), 0x00},
  };
  // Order counts as well as values. Slopes are in eighths: 4.0 is 32 in register 0x6C. 15.5 is
  // 124, of which register 0x21 of bank 2 holds the 92 above the first slope with the top bit set,
  // giving 0xDC.
  EXPECT_EQ(BoardBench::writes, expected);
  const FAN_BLOCK& block = bench.Variable<FAN_SETTINGS>().fans[1];
  EXPECT_EQ(block.profile, FanProfile::Silent);
  EXPECT_EQ(block.controlMode, FanControlMode::Pwm);
  EXPECT_EQ(gFanModel.fans[1].profile, uint32_t{kProfileSilent});
}

// A profile chosen on the fan page keeps the fan's drive as it was: an automatic fan stays
// automatic unless the page drives it the other way than it was detected.
TEST(FanProgramming, AnAutomaticFanStaysAutomaticWhileItKeepsItsDetectedDrive) {
  const struct {
    uint8_t detectedDc;
    FanDrive drive;
    FanControlMode mode;
  } kCases[] = {
      {0, kDrivePwm, FanControlMode::Automatic},
      {1, kDriveDc, FanControlMode::Automatic},
      {1, kDrivePwm, FanControlMode::Pwm},
      {0, kDriveDc, FanControlMode::Dc},
  };
  BoardBench bench;
  bench.InstallAll();
  PlantBaseCurves(bench);
  FAN_BLOCK& block = bench.Variable<FAN_SETTINGS>().fans[1];
  for (const auto& [detectedDc, drive, mode] : kCases) {
    MONITOR_FEATURES features{};
    // The detection array covers chassis fans only, so its entry 0 belongs to fans[1].
    features.chassisFanIsDc[0] = detectedDc;
    fake::Plant({MONITOR_FEATURES::kName, MONITOR_FEATURES::kGuid}, BytesOf(features));
    // Set again for each case, because an earlier one may have turned the fan to a fixed PWM or DC
    // mode.
    block.controlMode = FanControlMode::Automatic;
    LoadFanModel();
    const uint32_t unused[10] = {};
    ApplyFanCurve(15, kProfileSilent, unused, drive, 0);
    EXPECT_EQ(block.controlMode, mode) << int{detectedDc} << " " << drive;
    EXPECT_EQ(block.profile, FanProfile::Silent);
  }
}

// After the defaults, the fan turns as its settings say, not as the page last programmed it.
TEST(FanProgramming, TheFansAreProgrammedAgainFromTheirSettings) {
  BoardBench bench;
  bench.InstallAll();
  PlantBaseCurves(bench);
  FAN_BLOCK& block = bench.Variable<FAN_SETTINGS>().fans[1];
  block.controlMode = FanControlMode::Pwm;
  LoadFanModel();
  const uint32_t unused[10] = {};
  ApplyFanCurve(15, kProfileStandard, unused, kDrivePwm, 0);
  // Takes the reference state through the same call that is tested below, so registers it writes
  // for the other fans are in both copies.
  ProgramFansFromSettings();
  const auto standard = BoardBench::banks;

  ApplyFanCurve(15, kProfileSilent, unused, kDrivePwm, 0);
  // Without a real difference here the final comparison would prove nothing.
  ASSERT_NE(BoardBench::banks, standard);
  // Changes the stored setting only; the model still says Silent until the settings are programmed
  // again.
  block.profile = FanProfile::Standard;
  ProgramFansFromSettings();
  EXPECT_EQ(BoardBench::banks, standard);
  EXPECT_EQ(gFanModel.fans[1].profile, uint32_t{kProfileStandard});
}

// Loading the defaults, taking the stored values back and restoring the user's defaults all leave
// the fans turning as their settings now say, not as the fan page last programmed them.
TEST(FanProgramming, EveryCommandThatReplacesTheValuesProgramsTheFansAgain) {
  const struct {
    const Hook<>* hook;
    const char* command;
  } kCases[] = {{&HOOK_DEFAULTS_APPLIED, "defaults"},
                {&HOOK_CHANGES_DISCARDED, "previous values"},
                {&HOOK_SNAPSHOT_RESTORED, "user defaults"}};
  for (const auto& [hook, command] : kCases) {
    BoardBench bench;
    bench.InstallAll();
    PlantBaseCurves(bench);
    FAN_BLOCK& block = bench.Variable<FAN_SETTINGS>().fans[1];
    block.controlMode = FanControlMode::Pwm;
    LoadFanModel();
    const uint32_t unused[10] = {};
    ApplyFanCurve(15, kProfileStandard, unused, kDrivePwm, 0);
    const auto standard = BoardBench::banks;

    ApplyFanCurve(15, kProfileSilent, unused, kDrivePwm, 0);
    ASSERT_NE(BoardBench::banks, standard);
    block.profile = FanProfile::Standard;
    // No handler is registered here, so the registers return to Standard only if one is already
    // attached to the hook.
    DispatchHook(*hook);
    EXPECT_EQ(BoardBench::banks, standard) << command;
  }
}

TEST(FanProgramming, ManualSlopesAreLimitedBeforeTheyAreNarrowed) {
  const struct {
    const char* name;
    // Five temperatures followed by their five duties, coldest point first.
    uint32_t points[10];
    int firstSlope;
    // The second slope's excess over the first, with the top bit set. For the rising slopes, 40
    // steps over 20 degrees is 16 eighths and 155 over 10 is 124, so 108 is left: 0xEC. A second
    // slope below the first counts as no excess, 0x80.
    int secondSegment;
  } kCases[] = {
      // 32 duty steps a degree would wrap to 0 in eight bits.
      {"steep first segment", {0, 30, 35, 40, 75, 51, 51, 211, 255, 255}, 127, 0x80},
      {"rising slopes", {0, 30, 50, 60, 75, 51, 60, 100, 255, 255}, 16, 0xEC},
      {"equal temperatures", {0, 30, 30, 40, 75, 51, 60, 100, 255, 255}, 127, 0x80},
  };
  for (const auto& row : kCases) {
    BoardBench bench;
    bench.InstallAll();
    LoadFanModel();
    ApplyFanCurve(15, kProfileManual, row.points, kDrivePwm, 0);
    EXPECT_EQ((BoardBench::banks[{0, 0x6C}]), row.firstSlope) << row.name;
    EXPECT_EQ((BoardBench::banks[{2, 0x21}]), row.secondSegment) << row.name;
    EXPECT_EQ((BoardBench::banks[{0, 0x68}]), 0x80) << row.name;  // PWM never stops.
    // The banks outlive the bench; a register left from this row could otherwise satisfy the next.
    BoardBench::banks.clear();
  }
}

TEST(FanProgramming, ManualCurveIsStoredInPercent) {
  BoardBench bench;
  bench.InstallAll();
  LoadFanModel();
  // Deliberately out of order: the fourth temperature, 80, exceeds the fifth, and the fourth duty,
  // 20, lies below the 51 minimum.
  const uint32_t points[10] = {0, 30, 50, 80, 75, 40, 40, 211, 20, 255};
  ApplyFanCurve(16, kProfileManual, points, kDriveDc, 1);
  const FAN_BLOCK& block = bench.Variable<FAN_SETTINGS>().fans[2];
  EXPECT_EQ(block.controlMode, FanControlMode::Dc);
  EXPECT_EQ(block.profile, FanProfile::Manual);
  // The DC drive was chosen, so the points go to the dc member of each pair.
  EXPECT_EQ(block.lowerTemperature.dc, 30);
  EXPECT_EQ(block.middleTemperature.dc, 50);
  EXPECT_EQ(block.upperTemperature, 75);  // 80 is above the hottest point.
  EXPECT_EQ(block.lowerDuty.dc, 20);      // Raised to the shown curve's minimum, 51.
  // 211 of 255 is 82.7 percent, stored as 83.
  EXPECT_EQ(block.middleDuty.dc, 83);
  EXPECT_EQ(block.upperDuty, 100);  // Below the minimum, which the board reads as full.
  EXPECT_EQ(block.allowStop, 1);
  EXPECT_EQ((BoardBench::banks[{0, 0x70}]), 30);  // Stops below the first point.
}

TEST(FanProgramming, WithoutTheControllerTheChoiceIsStillStored) {
  BoardBench bench;
  bench.Variable<FAN_SETTINGS>();
  bench.Variable<FAN_CONFIGURATION>();
  bench.InstallSetup();
  LoadFanModel();
  const uint32_t unused[10] = {};
  // The setup variables can be reached but no register protocol is installed, so the choice has to
  // be stored without relying on the controller.
  ApplyFanCurve(14, kProfileTurbo, unused, kDriveFixed, 0);
  EXPECT_EQ(bench.Variable<FAN_SETTINGS>().fans[0].profile, FanProfile::Turbo);
  EXPECT_TRUE(BoardBench::writes.empty());
}

TEST(FanProgramming, LoadingFollowsTheSettings) {
  BoardBench bench;
  bench.InstallAll();
  PlantBaseCurves(bench);
  auto& fans = bench.Variable<FAN_SETTINGS>().fans;
  // A disabled fan keeps its stored Silent profile, but the model must show it at full speed on a
  // fixed curve.
  fans[0] = {.controlMode = FanControlMode::Disabled, .profile = FanProfile::Silent};
  fans[1] = {.controlMode = FanControlMode::Pwm, .profile = FanProfile::Turbo};
  LoadFanModel();
  EXPECT_EQ(gFanModel.fans[0].profile, uint32_t{kProfileFullSpeed});
  EXPECT_EQ(gFanModel.fans[0].curveKind, uint32_t{kFixedDriveCurve});
  const FAN_CURVE_POINTS& turbo = ProfileCurve(gFanModel.fans[1], kProfileTurbo);
  // The base curve's 30 less the Turbo offset of 10.
  EXPECT_EQ(turbo.temperatures[0], 20u);
  EXPECT_EQ(turbo.duties[4], 255u);
  // 20 percent of 255, the floor that manual duties are held to.
  EXPECT_EQ(gFanModel.fans[1].minimumDuty, 51u);
  EXPECT_NE(LocateProtocol<FAN_MODEL_PROTOCOL>(), nullptr);
}

void EFIAPI Count(EFI_EVENT /*event*/, void* count) {
  ++*static_cast<int*>(count);
}

// The fan pages load the model at every opening; its users hear of each load on the one handle.
TEST(FanProgramming, LoadsKeepTheModelOnOneHandle) {
  BoardBench bench;
  bench.InstallAll();
  int announced = 0;
  // The watch is set before the first load, so that load is counted too.
  auto watch = WatchProtocol(FAN_MODEL_PROTOCOL::kGuid, Count, &announced);
  ASSERT_TRUE(watch);
  // Counted after the bench has installed its own protocols, so the one handle added later is the
  // model's.
  const size_t handles = LocateAllHandles().size();
  constexpr int kLoads = 10;
  for (int i = 0; i < kLoads; ++i) LoadFanModel();
  EXPECT_EQ(LocateHandles<FAN_MODEL_PROTOCOL>().size(), 1u);
  EXPECT_EQ(LocateAllHandles().size(), handles + 1);
  // Each reload announces the model again, although no further handle appears.
  EXPECT_EQ(announced, kLoads);
  EXPECT_EQ(LocateProtocol<FAN_MODEL_PROTOCOL>(), &gFanModel);
}

TEST(FanProgramming, ManualCurvesAreKeptInOrder) {
  FAN_CURVE_POINTS curve{{0, 70, 72, 80, 90}, {}};
  NormalizeManualCurve(curve, 0);
  // Temperatures stop at 75, so 80 and 90 both become 75. The points below keep 5 degrees apart:
  // 72 drops to 70 and 70 to 65.
  EXPECT_EQ(std::vector(std::begin(curve.temperatures), std::end(curve.temperatures)),
            (std::vector<uint32_t>{0, 65, 70, 75, 75}));
  // 178 duty steps over 30 degrees is 5.93 a degree, or 47.5 eighths, cut to 47.
  EXPECT_EQ(FanSlope(40, 77, 70, 255), 47);
}

}  // namespace
}  // namespace qx
