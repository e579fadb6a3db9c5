/*
 * Builds the fan curves that the fan pages show and carries a page's choices back to the settings
 * and the fan controller. `LoadFanModel` combines the cached settings, the base curves, the
 * calibration and the detected drive into a PWM and a DC table per fan, then copies the table in
 * use into `gFanModel` and publishes it. `ApplyFanCurve` goes the other way: it updates the
 * settings, the tables and the model, then programs the chip. Tables and model are separate
 * copies, so a change meant to last has to reach both. `ProgramFansFromSettings` repeats this only
 * for fans that were programmed before.
 */
#include "frontend/board/fan_model.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "frontend/board/board_facts.h"
#include "runtime/hardware.h"
#include "runtime/services.h"
#include "runtime/variable.h"
#include "uefi/board/chipset_registers.h"
#include "uefi/board/fan_calibration.h"
#include "uefi/board/tuning_variables.h"

namespace qx {
namespace {

// The curve of each profile, by the profile's number.
constexpr FanCurveIndex kProfileCurves[] = {kStandardCurve, kSilentCurve, kTurboCurve, kManualCurve,
                                            kFullSpeedCurve};
// The base curves store four duties for five points; the fifth is always full duty.
constexpr size_t kBaseDuties = 4;

constexpr uint32_t kHottestManualPoint = 75;
constexpr uint32_t kManualPointGap = 5;
constexpr uint32_t kWholePercent = 100;
// The minimum duties used when there is no calibration made with the drive in use.
constexpr uint32_t kDefaultPwmMinimum = 51;
constexpr uint32_t kDefaultDcMinimum = 153;

// The fan-mode switch: bit 3 belongs to fan 2 and bit 4 to fan 3.
constexpr uint32_t kFanModeBits[kFanCount] = {0, 1u << 3, 1u << 4};

// Gives the tables their state before any settings are read. The full-speed curve is filled in
// only here, since `BuildCurves` leaves it alone. Only the DC tables of the chassis fans are
// marked as able to stop.
constexpr FAN_CURVE_TABLE InitialTable(size_t fan, size_t table) {
  FAN_CURVE_TABLE result{};
  result.fanCode = static_cast<uint32_t>(kFirstFanCode + fan);
  result.curveKind = table == kDcTable ? kOneSlopeCurve : kTwoSlopeCurve;
  result.mayStop = table == kDcTable && fan > 0 ? 1 : 0;
  result.curves[kFullSpeedCurve] = {{0, 100, 100, 100, 100},
                                    {kFullDuty, kFullDuty, kFullDuty, kFullDuty, kFullDuty}};
  result.minimumDuty = table == kDcTable ? kDefaultDcMinimum : kDefaultPwmMinimum;
  return result;
}

// `present` speaks for the data alone. The flags are read separately and stay zero when their
// variable is missing.
struct Calibration {
  bool present = false;
  FAN_CALIBRATION_DATA data{};
  FAN_CALIBRATION_FLAGS flags{};
};

Calibration ReadCalibration() {
  Calibration result;
  const VariableId dataId{FAN_CALIBRATION_DATA::kName, FAN_CALIBRATION_DATA::kGuid};
  if (auto data = GetEfiVariable<FAN_CALIBRATION_DATA>(dataId)) {
    result.present = true;
    result.data = *data;
  }
  const VariableId flagsId{FAN_CALIBRATION_FLAGS::kName, FAN_CALIBRATION_FLAGS::kGuid};
  if (auto flags = GetEfiVariable<FAN_CALIBRATION_FLAGS>(flagsId)) result.flags = *flags;
  return result;
}

// The processor fan has a field of its own, so the chassis array starts with fan 1 at entry 0.
uint8_t DetectedDc(const MONITOR_FEATURES& features, size_t fan) {
  return fan == 0 ? features.processorFanIsDc : features.chassisFanIsDc[fan - 1];
}

// Derives four curves from the base curve and the fan's stored block. The table's minimum duty
// must be set beforehand, because the manual curve starts from it.
void BuildCurves(FAN_CURVE_TABLE& table, const FAN_BASE_CURVE& base, const uint8_t* turbo,
                 const uint8_t* silent, const FAN_BLOCK& block, bool dc) {
  FAN_CURVE_POINTS standard{};
  for (size_t i = 0; i < kFanCurvePoints; ++i) standard.temperatures[i] = base.temperatures[i];
  for (size_t i = 0; i < kBaseDuties; ++i) standard.duties[i] = base.duties[i];
  standard.duties[kBaseDuties] = kFullDuty;
  // All three begin as the same curve; below, turbo and silent change only their temperatures and
  // keep the duties.
  table.curves[kStandardCurve] = table.curves[kTurboCurve] = table.curves[kSilentCurve] = standard;
  for (size_t i = 0; i < kFanCurvePoints; ++i) {
    // Turbo reaches each duty earlier and silent later: with a base of 40 degrees and offsets of
    // 5, the points lie at 35 and 45.
    table.curves[kTurboCurve].temperatures[i] = uint32_t{base.temperatures[i]} - turbo[i];
    table.curves[kSilentCurve].temperatures[i] = uint32_t{base.temperatures[i]} + silent[i];
  }
  // The lower and middle points are stored once per drive, while the upper point is shared by
  // both.
  const auto pick = [dc](const FAN_DRIVE_VALUE& value) { return dc ? value.dc : value.pwm; };
  FAN_CURVE_POINTS& manual = table.curves[kManualCurve];
  manual.temperatures[0] = table.lowestTemperature;
  manual.temperatures[1] = pick(block.lowerTemperature);
  manual.temperatures[2] = pick(block.middleTemperature);
  manual.temperatures[3] = block.upperTemperature;
  manual.temperatures[4] = kHottestManualPoint;
  manual.duties[0] = table.minimumDuty;
  manual.duties[1] = DutyOfPercent(pick(block.lowerDuty));
  manual.duties[2] = DutyOfPercent(pick(block.middleDuty));
  manual.duties[3] = DutyOfPercent(block.upperDuty);
  manual.duties[4] = kFullDuty;
  // Stored temperatures may be out of order or too close together, so they are brought into a
  // usable order last.
  NormalizeManualCurve(manual, table.lowestTemperature);
}

// The fans that a page programmed in this visit: they no longer turn as the board started them.
std::array<bool, kFanCount> gProgrammedFans{};

// Chooses the drive, profile and minimum duty of one fan, rebuilds both its tables and copies the
// one in use into the model. Both are built so that a page can switch drives without loading
// again.
void LoadFan(size_t fan, const FAN_BLOCK& block, const FAN_BASE_CURVES& base,
             const FAN_CONFIGURATION& configuration, const MONITOR_FEATURES* features,
             const Calibration& calibration) {
  auto& tables = gFanCurveTables[fan];
  const bool automatic = block.controlMode == FanControlMode::Disabled ||
                         block.controlMode == FanControlMode::Automatic;
  // An explicit DC mode wins. Automatic and disabled fans follow the detected drive, and without
  // detection data they count as PWM.
  const bool dc = block.controlMode == FanControlMode::Dc ||
                  (automatic && features && DetectedDc(*features, fan) == 1);
  // A disabled control means full speed whatever profile is stored, which is how `ApplyFanCurve`
  // saves that choice.
  const uint32_t profile = block.controlMode == FanControlMode::Disabled
                               ? uint32_t{kProfileFullSpeed}
                               : static_cast<uint32_t>(block.profile);
  for (auto& table : tables) table.profile = profile;
  if (fan == 0) {
    for (auto& table : tables) table.curveKind = kFixedDriveCurve;
  }
  // Stopping below the first point is offered only to chassis fans on DC.
  tables[kPwmTable].stopBelowFirst = 0;
  tables[kDcTable].stopBelowFirst = fan == 0 ? 0 : block.allowStop;

  const auto kind = calibration.flags.kinds[fan];
  const uint32_t calibrated = DutyOfPercent(calibration.data.minimumPercent[fan]);
  // A calibration counts only when it was made with the drive now in use. The other drive's table
  // keeps the minimum it had.
  if (dc) {
    const bool measured = calibration.present && kind == FanCalibrationKind::Dc;
    tables[kDcTable].minimumDuty = measured ? calibrated : kDefaultDcMinimum;
  } else {
    const bool measured = calibration.present && kind == FanCalibrationKind::Pwm;
    tables[kPwmTable].minimumDuty = measured ? calibrated : kDefaultPwmMinimum;
  }
  BuildCurves(tables[kPwmTable], base.pwm, configuration.turbo.pwm, configuration.silent.pwm, block,
              false);
  BuildCurves(tables[kDcTable], base.dc, configuration.turbo.dc, configuration.silent.dc, block,
              true);
  // The model gets a copy, so later changes to the table don't show in it by themselves.
  gFanModel.fans[fan] = tables[dc ? kDcTable : kPwmTable];
}

// The model stays on the handle that it was first installed on: a reinstallation tells its users
// that it changed, and the fan pages, which load it at every opening, leave no handles behind.
void PublishFanModel() {
  static EFI_HANDLE handle = nullptr;
  if (handle && !EFI_ERROR(gBS->ReinstallProtocolInterface(handle, &FAN_MODEL_PROTOCOL::kGuid,
                                                           &gFanModel, &gFanModel))) {
    return;
  }
  // Reached on the first call or when reinstalling failed; the null handle asks for a fresh one.
  // If that fails too, it is null again and the next call starts over.
  handle = nullptr;
  if (EFI_ERROR(InstallProtocol(handle, gFanModel))) handle = nullptr;
}

// The drive that automatic detection gives the fan: DC only when the monitor found a DC fan.
bool DetectsDc(size_t fan) {
  const VariableId featuresId{MONITOR_FEATURES::kName, MONITOR_FEATURES::kGuid};
  const auto features = GetEfiVariable<MONITOR_FEATURES>(featuresId);
  return features && DetectedDc(*features, fan) == 1;
}

// The control mode that the drive asks for. An automatic fan that keeps the drive it was detected
// with, or whose drive cannot be chosen, stays automatic: its mode was never chosen, and a chosen
// profile must not read as one.
FanControlMode ControlModeOfDrive(const FAN_BLOCK& block, size_t fan, bool dc, bool fixed) {
  if (block.controlMode == FanControlMode::Automatic && (fixed || dc == DetectsDc(fan))) {
    return FanControlMode::Automatic;
  }
  // Also reached from the disabled mode, so leaving full speed records an explicit drive.
  return dc ? FanControlMode::Dc : FanControlMode::Pwm;
}

FAN_SETTINGS* FanSettings() {
  return reinterpret_cast<FAN_SETTINGS*>(
      FindBoardVariable(FAN_SETTINGS::kName, FAN_SETTINGS::kGuid, sizeof(FAN_SETTINGS)));
}

}  // namespace

// Indexed by fan, then by drive table, in the order of `kPwmTable` and `kDcTable`.
std::array<std::array<FAN_CURVE_TABLE, 2>, kFanCount> gFanCurveTables{{
    {InitialTable(0, kPwmTable), InitialTable(0, kDcTable)},
    {InitialTable(1, kPwmTable), InitialTable(1, kDcTable)},
    {InitialTable(2, kPwmTable), InitialTable(2, kDcTable)},
}};
FAN_MODEL_PROTOCOL gFanModel{};

// Profile numbers and curve positions are ordered differently, so a profile must not index the
// curves directly. An unknown profile gets the standard curve.
const FAN_CURVE_POINTS& ProfileCurve(const FAN_CURVE_TABLE& table, uint32_t profile) {
  const FanCurveIndex curve =
      profile < std::size(kProfileCurves) ? kProfileCurves[profile] : kStandardCurve;
  return table.curves[curve];
}

// The settings hold percentages and the curves hold duties; this rounds to the nearest duty, and
// `PercentOfDuty` converts back in the same way.
uint32_t DutyOfPercent(uint32_t percent) {
  return static_cast<uint32_t>(
      std::lround(static_cast<float>(percent * kFullDuty) / kWholePercent));
}

uint32_t PercentOfDuty(uint32_t duty) {
  return static_cast<uint32_t>(std::lround(static_cast<float>(duty * kWholePercent) / kFullDuty));
}

// Puts the temperatures in order in two passes: the first raises points that are too low, the
// second lowers points from the hottest down. With a lowest value of 20, the temperatures 10, 90,
// 60 and 75 after the first point become 20, 55, 60 and 75.
void NormalizeManualCurve(FAN_CURVE_POINTS& curve, uint32_t lowest) {
  lowest &= 0xFF;
  auto& t = curve.temperatures;
  t[0] = lowest;
  for (size_t i = 1; i < kFanCurvePoints; ++i) {
    // Each point gets a floor five degrees above that of the point before it; point 1 may equal
    // the lowest temperature.
    t[i] = std::max(t[i], lowest + kManualPointGap * static_cast<uint32_t>(i - 1));
  }
  t[4] = std::min(t[4], kHottestManualPoint);
  // The order of these steps matters, since each point is held against its right neighbour after
  // that one was limited. Point 3 may equal point 4, while points 2 and 1 keep a gap of five
  // degrees.
  t[3] = std::min(t[3], t[4]);
  t[2] = std::min(t[2], t[3] - kManualPointGap);
  t[1] = std::min(t[1], t[2] - kManualPointGap);
}

// Safe to repeat at each opening of a page: the tables are rebuilt from the cached settings, so
// unsaved changes to the tables alone are replaced.
void LoadFanModel() {
  const Calibration calibration = ReadCalibration();
  const auto* settings = FanSettings();
  const auto* configuration = reinterpret_cast<const FAN_CONFIGURATION*>(FindBoardVariable(
      FAN_CONFIGURATION::kName, FAN_CONFIGURATION::kGuid, sizeof(FAN_CONFIGURATION)));
  const VariableId featuresId{MONITOR_FEATURES::kName, MONITOR_FEATURES::kGuid};
  const auto features = GetEfiVariable<MONITOR_FEATURES>(featuresId);

  gFanModel.fans[0] = {};
  gBoardFacts.fanCount = kFanCount;
  // Without the settings or the base curves the tables keep what they last held.
  for (size_t fan = 0; fan < kFanCount; ++fan) {
    if (settings && configuration) {
      LoadFan(fan, settings->fans[fan], configuration->fans[fan], *configuration,
              features ? &*features : nullptr, calibration);
    } else {
      // Without settings the drive in use is unknown, so the PWM table is shown.
      gFanModel.fans[fan] = gFanCurveTables[fan][kPwmTable];
    }
  }
  PublishFanModel();
}

// Brings the controller back in line with the settings after they changed. Fans that no page has
// programmed are skipped and keep running as the board started them.
void ProgramFansFromSettings() {
  LoadFanModel();
  for (size_t fan = 0; fan < kFanCount; ++fan) {
    if (!gProgrammedFans[fan]) continue;
    // As the fan page applies the fan's profile, with the drive and curve that it would show.
    const FAN_CURVE_TABLE model = gFanModel.fans[fan];
    const FAN_CURVE_POINTS& manual = model.curves[kManualCurve];
    uint32_t points[2 * kFanCurvePoints];
    // `ApplyFanCurve` expects five temperatures followed by five duties. It reads them only for
    // the manual profile.
    std::copy_n(manual.temperatures, kFanCurvePoints, points);
    std::copy_n(manual.duties, kFanCurvePoints, points + kFanCurvePoints);
    ApplyFanCurve(static_cast<int32_t>(kFirstFanCode + fan), static_cast<int32_t>(model.profile),
                  points, model.curveKind, model.stopBelowFirst);
  }
}

// Saves a page's choice in the cached settings, then programs the controller. Without the register
// protocol only the saving takes place.
void ApplyFanCurve(int32_t fanCode, int32_t profile, const uint32_t points[10], uint32_t drive,
                   uint8_t stop) {
  const auto* sio = LocateProtocol<SIO_BANK_REGISTER_PROTOCOL>();
  if (!LocateProtocol<BOARD_SETUP_PROTOCOL>()) return;
  FAN_SETTINGS* settings = FanSettings();
  const auto fan = static_cast<size_t>(fanCode - kFirstFanCode);
  // A code below the first fan wraps to a huge index, so both bounds must be tested before the
  // index is used.
  if (!settings || fanCode < kFirstFanCode || fan >= kFanCount) return;
  FAN_BLOCK& block = settings->fans[fan];
  auto& tables = gFanCurveTables[fan];
  FAN_CURVE_TABLE& model = gFanModel.fans[fan];

  // The processor fan's fixed drive is run as PWM, and its table is given the two-slope kind that
  // goes to the controller.
  const bool fixed = fan == 0 && drive == kDriveFixed;
  if (fixed) {
    drive = kDrivePwm;
    tables[kPwmTable].curveKind = kTwoSlopeCurve;
  }
  const bool dc = drive != kDrivePwm;
  // Must run before the mode is overwritten, because the decision depends on the old one. Full
  // speed is left out, as it stores the disabled mode below.
  if (profile != kProfileFullSpeed) block.controlMode = ControlModeOfDrive(block, fan, dc, fixed);
  model.profile = static_cast<uint32_t>(profile);

  if (profile == kProfileManual) {
    if (fan > 0 && dc) block.allowStop = model.stopBelowFirst = stop;
    FAN_CURVE_POINTS curve{};
    std::copy_n(points, kFanCurvePoints, curve.temperatures);
    std::copy_n(points + kFanCurvePoints, kFanCurvePoints, curve.duties);
    // The table is what gets programmed and the model is what the page shows, so both take the new
    // curve.
    tables[dc ? kDcTable : kPwmTable].curves[kManualCurve] = model.curves[kManualCurve] = curve;
    block.profile = FanProfile::Manual;

    const auto store = [dc](FAN_DRIVE_VALUE& value, uint32_t byte) {
      (dc ? value.dc : value.pwm) = static_cast<uint8_t>(byte);
    };
    const uint32_t minimum = model.minimumDuty;
    const auto& t = curve.temperatures;
    const auto& d = curve.duties;
    // Points 0 and 4 aren't stored, since `BuildCurves` recreates them from the lowest
    // temperature, the minimum duty and the fixed top point.
    store(block.lowerTemperature, t[1]);
    store(block.middleTemperature, t[2]);
    block.upperTemperature =
        static_cast<uint8_t>(t[3] > kHottestManualPoint ? kHottestManualPoint : t[3]);
    // The lower duty is raised to the fan's minimum before it becomes a percentage.
    store(block.lowerDuty, PercentOfDuty(std::max(d[1], minimum)));
    store(block.middleDuty, PercentOfDuty(d[2]));
    const uint32_t upper = PercentOfDuty(d[3]);
    // An upper duty under the minimum is stored as 100 percent, not raised to the minimum as the
    // lower duty is.
    block.upperDuty =
        static_cast<uint8_t>(d[3] < minimum || upper > kWholePercent ? kWholePercent : upper);
  } else if (profile == kProfileFullSpeed) {
    // Full speed is stored as a control mode, so the profile chosen earlier stays in the block.
    block.controlMode = FanControlMode::Disabled;
  } else {
    block.profile = static_cast<FanProfile>(profile);
  }

  if (!sio) return;
  // From now on `ProgramFansFromSettings` includes this fan.
  gProgrammedFans[fan] = true;
  // The controller's routine counts fans from 1. The stop option is passed on only for a chassis
  // fan on DC.
  ProgramFanProfile(*sio, fan + 1, tables[dc ? kDcTable : kPwmTable],
                    static_cast<uint32_t>(profile), fan > 0 && dc ? stop : 0);
}

// Switches the drive shown for a fan, and for chassis fans the board's mode switch as well. The
// stored settings don't change. Only a value of 1 selects DC.
void SelectFanCurveTable(int32_t fanCode, uint32_t dc) {
  const auto fan = static_cast<size_t>(fanCode - kFirstFanCode);
  if (fanCode < kFirstFanCode || fan >= kFanCount) return;
  if (const uint32_t bit = kFanModeBits[fan]) {
    if (dc == 1) {
      // Each register is read first so that the other fan's bit survives: index 1 changes only
      // 0x08 and index 2 only 0x10.
      hardware::WriteMmio(kFanModeSetRegister, hardware::ReadMmio(kFanModeSetRegister) | bit);
      hardware::WriteMmio(kFanModeClearRegister, hardware::ReadMmio(kFanModeClearRegister) & ~bit);
    } else {
      hardware::WriteMmio(kFanModeSetRegister, hardware::ReadMmio(kFanModeSetRegister) & ~bit);
    }
  }
  // Replaces the whole model entry, so edits that were made only in the model are lost.
  gFanModel.fans[fan] = gFanCurveTables[fan][dc == 1 ? kDcTable : kPwmTable];
}

}  // namespace qx
