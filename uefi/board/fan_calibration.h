// The fan calibrator's results, one per fan.
#pragma once

#include "uefi/board/setup_variables.h"

enum class FanCalibrationKind : uint32_t { None = 0, Dc = 1, Pwm = 2 };

#pragma pack(push, 1)
// The lowest usable duty of each fan, in percent.
struct FAN_CALIBRATION_DATA {
  static constexpr char16_t kName[] = u"FanCalibrateData";
  static constexpr EFI_GUID kGuid = "948343AC-A700-4FAB-91C1-AC27C16A0CC3"_guid;

  uint8_t minimumPercent[3];
};
static_assert(sizeof(FAN_CALIBRATION_DATA) == 3);

struct FAN_CALIBRATION_FLAGS {
  static constexpr char16_t kName[] = u"FanCalibrateFlag";
  static constexpr EFI_GUID kGuid = kSetupVariableGuid;

  FanCalibrationKind kinds[3];
};
static_assert(sizeof(FAN_CALIBRATION_FLAGS) == 12);
#pragma pack(pop)

// Installed, with no interface, to ask the calibrator to measure every fan; the results are in the
// two variables above by the time the installation returns.
inline constexpr EFI_GUID kFanCalibrationRequestGuid = "11E1E16E-6536-45B2-B4BD-1BD92C0516DC"_guid;
