// FAN_MODEL_PROTOCOL: the curves of the board's three fans as the setup pages draw them.
#pragma once

#include "uefi/base.h"

inline constexpr size_t kFanCurvePoints = 5;
inline constexpr size_t kFanCurveCount = 5;

// Temperatures in degrees Celsius, duties from 0 to kFullDuty.
inline constexpr uint8_t kFullDuty = 255;
struct FAN_CURVE_POINTS {
  uint32_t temperatures[kFanCurvePoints];
  uint32_t duties[kFanCurvePoints];
};

enum FanCurveKind : uint32_t {
  kTwoSlopeCurve = 0,   // PWM.
  kOneSlopeCurve = 1,   // DC.
  kFixedDriveCurve = 2  // One slope, and the drive type cannot be chosen.
};

// The curves of a table, one a profile, in this order.
enum FanCurveIndex : size_t {
  kStandardCurve = 0,
  kTurboCurve = 1,
  kSilentCurve = 2,
  kFullSpeedCurve = 3,
  kManualCurve = 4,
};

struct FAN_CURVE_TABLE {
  uint32_t fanCode;
  uint32_t profile;
  uint32_t curveKind;
  uint8_t mayStop;
  uint8_t stopBelowFirst;
  uint8_t reserved[2];
  FAN_CURVE_POINTS curves[kFanCurveCount];  // By FanCurveIndex.
  uint32_t lowestTemperature;
  uint32_t minimumDuty;
};
static_assert(sizeof(FAN_CURVE_TABLE) == 224);
static_assert(offsetof(FAN_CURVE_TABLE, curves) == 16);
static_assert(offsetof(FAN_CURVE_TABLE, lowestTemperature) == 54 * 4);

struct FAN_MODEL_PROTOCOL {
  static constexpr EFI_GUID kGuid = "668A01C6-3A88-4C0A-9152-A1B83FB84196"_guid;

  FAN_CURVE_TABLE fans[3];
};
