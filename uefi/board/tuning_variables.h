// The variables behind the board's tuning and fan pages. The forms compiler reads this file; see
// setup_variables.h for what that allows.
#pragma once

#include "uefi/board/setup_variables.h"

enum class FanControlMode : uint8_t { Disabled = 0, Automatic = 1, Dc = 2, Pwm = 3 };
enum class FanProfile : uint8_t { Standard = 0, Silent = 1, Turbo = 2, Manual = 3, FullSpeed = 4 };
enum class TuningMode : uint8_t { Automatic = 0, Manual = 1, MemoryProfile = 2 };

#pragma pack(push, 1)
// Zero in a frequency, ratio, timing or voltage leaves the choice to the board.
struct TUNING_SETTINGS {
  static constexpr char16_t kName[] = u"VARSTORE_OCMR_SETTINGS_NAME";
  static constexpr EFI_GUID kGuid = "C05FBA7D-7A92-49E0-BCEE-233B14DCA803"_guid;

  TuningMode mode;
  uint8_t processorRatio;
  uint16_t referenceMegahertz;
  uint16_t memoryMegahertz;
  // The memory module's stored profile that trains the memory: 0 none, else the memory-profile
  // option + 1 (the last option turns profiles off). The board writes it through setup's cache.
  uint8_t memoryProfile;
  uint8_t reserved7[8];
  uint8_t performanceBoost;
  uint8_t reserved16[4];
  uint8_t powerSaving;
  uint8_t reserved21[3];
  uint16_t coreMillivolts;
  uint16_t socMillivolts;
  uint16_t memoryMillivolts;
  uint16_t reserved30;
  uint16_t memoryTimings[16];
};
static_assert(sizeof(TUNING_SETTINGS) == 64);
static_assert(offsetof(TUNING_SETTINGS, memoryProfile) == 6);
static_assert(offsetof(TUNING_SETTINGS, performanceBoost) == 15);
static_assert(offsetof(TUNING_SETTINGS, powerSaving) == 20);

// A value that is kept apart for the two ways to drive a fan.
struct FAN_DRIVE_VALUE {
  uint8_t pwm;
  uint8_t dc;
};

// The manual curve has a lower, a middle and an upper point; duties are in percent.
struct FAN_BLOCK {
  FanControlMode controlMode;
  FanProfile profile;
  uint8_t reserved2[2];
  uint8_t speedLimit;  // A warning shows at (speedLimit + 1) * 100 RPM and below; never for 0.
  uint8_t upperTemperature;
  uint8_t upperDuty;
  FAN_DRIVE_VALUE middleTemperature;
  FAN_DRIVE_VALUE middleDuty;
  FAN_DRIVE_VALUE lowerTemperature;
  FAN_DRIVE_VALUE lowerDuty;
  uint8_t allowStop;
  uint8_t reserved16[2];
};
static_assert(sizeof(FAN_BLOCK) == 18);

struct FAN_SETTINGS {
  static constexpr char16_t kName[] = u"Airo";
  static constexpr EFI_GUID kGuid = kSetupVariableGuid;

  FAN_BLOCK fans[3];
};

// Duties run from 0 to 255.
struct FAN_BASE_CURVE {
  uint8_t temperatures[5];
  uint8_t duties[4];
};

struct FAN_BASE_CURVES {
  FAN_BASE_CURVE pwm;
  FAN_BASE_CURVE dc;
};

struct FAN_CURVE_OFFSETS {
  uint8_t pwm[5];
  uint8_t dc[5];
};

struct FAN_CONFIGURATION {
  static constexpr char16_t kName[] = u"AiroConfig";
  static constexpr EFI_GUID kGuid = kSetupVariableGuid;

  FAN_BASE_CURVES fans[3];
  FAN_CURVE_OFFSETS turbo;   // Subtracted from the base curve's temperatures.
  FAN_CURVE_OFFSETS silent;  // Added to them.
};
static_assert(sizeof(FAN_CONFIGURATION) == 74);

// What the hardware monitor detected on each fan header.
struct MONITOR_FEATURES {
  static constexpr char16_t kName[] = u"SetupHWMFeatures";
  static constexpr EFI_GUID kGuid = kSetupVariableGuid;

  uint8_t processorFanIsDc;
  uint8_t reserved1;
  uint8_t chassisFanIsDc[2];
  uint8_t reserved4[3];
};
static_assert(sizeof(MONITOR_FEATURES) == 7);
#pragma pack(pop)
