// The fan model of the graphical pages: the curve tables of each fan's profiles, built from the
// fan settings ("Airo"), the board's base curves ("AiroConfig") and the calibrator's results, and
// the programming of a chosen profile or a manual curve into the fan controller's registers.
#pragma once

#include <array>
#include <cstdint>

#include "uefi/board/fan_model.h"
#include "uefi/board/sio_bank_register.h"

namespace qx {

inline constexpr size_t kFanCount = 3;
inline constexpr int32_t kFirstFanCode = 14;

enum FanProfileNumber : int32_t {
  kProfileStandard = 0,
  kProfileSilent = 1,
  kProfileTurbo = 2,
  kProfileManual = 3,
  kProfileFullSpeed = 4,
};

enum FanDrive : uint32_t { kDrivePwm = 0, kDriveDc = 1, kDriveFixed = 2 };

inline constexpr size_t kPwmTable = 0;
inline constexpr size_t kDcTable = 1;

// Two tables a fan, PWM and DC, for the whole run.
extern std::array<std::array<FAN_CURVE_TABLE, 2>, kFanCount> gFanCurveTables;
extern FAN_MODEL_PROTOCOL gFanModel;

// Which of the five curves of a table a profile uses.
const FAN_CURVE_POINTS& ProfileCurve(const FAN_CURVE_TABLE& table, uint32_t profile);

// Duties are kept in percent in the settings and from 0 to 255 here.
uint32_t DutyOfPercent(uint32_t percent);
uint32_t PercentOfDuty(uint32_t duty);

void LoadFanModel();
// Loads the model, and programs each fan that a page programmed in this visit as its settings now
// say, as after the defaults were loaded: the fans then turn as the pages show them.
void ProgramFansFromSettings();
void NormalizeManualCurve(FAN_CURVE_POINTS& curve, uint32_t lowest);

// `points` is the manual curve as the page holds it: five temperatures, then five duties. Without
// the fan controller's protocol the choice is stored but nothing is programmed.
void ApplyFanCurve(int32_t fanCode, int32_t profile, const uint32_t points[10], uint32_t drive,
                   uint8_t stop);
void SelectFanCurveTable(int32_t fanCode, uint32_t dc);

// The register programming of fan 1, 2 or 3.
void ProgramFanProfile(const SIO_BANK_REGISTER_PROTOCOL& sio, size_t fan,
                       const FAN_CURVE_TABLE& table, uint32_t profile, uint8_t stop = 0);
void ProgramFanFullSpeed(const SIO_BANK_REGISTER_PROTOCOL& sio, size_t fan);
void ProgramFanOneSlopeCurve(const SIO_BANK_REGISTER_PROTOCOL& sio, size_t fan, uint8_t t0,
                             uint8_t t1, uint8_t d0);
void ProgramFanTwoSlopeCurve(const SIO_BANK_REGISTER_PROTOCOL& sio, size_t fan, uint8_t t0,
                             uint8_t t1, uint8_t t2, uint8_t d0, uint8_t d1);
void ProgramFanManualCurve(const SIO_BANK_REGISTER_PROTOCOL& sio, size_t fan, uint8_t d3,
                           uint8_t t3, uint8_t d2, uint8_t t2, uint8_t d1, uint8_t t1);

// Duty steps per degree in eighths, from (ta, da) to (tb, db), at full width.
int32_t FanSlope(int32_t ta, int32_t da, int32_t tb, int32_t db);

}  // namespace qx
