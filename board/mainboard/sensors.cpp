// The board's sensors. Temperatures drift slowly as a loaded processor's would, voltages sit near
// their rails, and each fan turns as its programmed curve and its temperature say.
#include <algorithm>

#include "board/mainboard/fan_controller.h"
#include "board/mainboard/mainboard.h"
#include "runtime/event.h"
#include "runtime/services.h"
#include "runtime/variable.h"
#include "uefi/board/board_sensor.h"
#include "uefi/board/fan_calibration.h"
#include "uefi/board/hw_monitor_register.h"
#include "uefi/board/sio_bank_register.h"
#include "uefi/board/tuning_variables.h"

namespace qx::mainboard {
namespace {

// Tenths of a degree: the processor swings around its middle once a minute.
constexpr int32_t kProcessorMiddle = 450;
constexpr int32_t kProcessorSwing = 70;
constexpr int32_t kBoardMiddle = 345;
constexpr int32_t kBoardSwing = 10;
constexpr int32_t kSecondsPerSwing = 60;
constexpr int32_t kTenthsPerDegree = 10;

constexpr int32_t kCoreMillivolts = 1250;
constexpr int32_t k3V3Millivolts = 3312;
constexpr int32_t k5VMillivolts = 5040;
constexpr int32_t k12VMillivolts = 12096;

// The memory controller is reached through the system-management network with its channels
// exchanged (kind 2). Unlike kinds 3 to 5 it lets the tuning mode step down to power saving, so
// that both ordinary modes can be chosen.
constexpr uint8_t kMonitorStatus = 0x02;
constexpr size_t kMonitorRegisters = 0x10000;

CFanController gFans;
uint8_t gMonitor[kMonitorRegisters];

// Readings that a test plants in the variable "SimulateReadings" before power-on, so that the
// pages can be seen with a core voltage out of range or a fan that stands still.
#pragma pack(push, 1)
struct SIMULATED_READINGS {
  uint16_t coreMillivolts;  // 0 for the board's own.
  uint8_t stoppedFans;      // Bit n: fan n stands still.
};
#pragma pack(pop)
constexpr VariableId kSimulatedReadingsVariable{u"SimulateReadings",
                                                "3D1C6A52-8B0E-4F27-9C45-7A2E61B0D9F3"_guid};
SIMULATED_READINGS gPlanted{};

// A triangle wave from -1000 to 1000 over the minute.
int32_t Phase() {
  EFI_TIME now{};
  if (EFI_ERROR(gRT->GetTime(&now, nullptr))) return 0;
  const int32_t second = now.Second % kSecondsPerSwing;
  const int32_t half = kSecondsPerSwing / 2;
  const int32_t rising = second < half ? second : kSecondsPerSwing - second;
  return (rising * 2000) / half - 1000;
}

int32_t ProcessorTenths() {
  return kProcessorMiddle + kProcessorSwing * Phase() / 1000;
}

int32_t BoardTenths() {
  return kBoardMiddle + kBoardSwing * Phase() / 1000;
}

int32_t EFIAPI GetTemperature(Sensor sensor) {
  switch (sensor) {
    case Sensor::ProcessorTemperature: return ProcessorTenths();
    case Sensor::BoardTemperature: return BoardTenths();
    default: return 0;
  }
}

int32_t EFIAPI GetVoltage(Sensor sensor) {
  switch (sensor) {
    case Sensor::CoreVoltage:
      return gPlanted.coreMillivolts ? gPlanted.coreMillivolts : kCoreMillivolts + Phase() / 100;
    case Sensor::Rail3V3: return k3V3Millivolts;
    case Sensor::Rail5V: return k5VMillivolts;
    case Sensor::Rail12V: return k12VMillivolts;
    default: return 0;
  }
}

int32_t FanRpm(size_t fan, int32_t tenths) {
  if (gPlanted.stoppedFans & (1u << fan)) return 0;
  return gFans.Rpm(fan, tenths / kTenthsPerDegree);
}

// The processor fan follows the processor; the chassis fans the board.
int32_t EFIAPI GetFanSpeed(Sensor sensor) {
  switch (sensor) {
    case Sensor::ProcessorFan: return FanRpm(0, ProcessorTenths());
    case Sensor::ChassisFan1: return FanRpm(1, BoardTenths());
    case Sensor::ChassisFan2: return FanRpm(2, BoardTenths());
    default: return 0;
  }
}

BOARD_SENSOR_PROTOCOL gSensors{GetTemperature, GetVoltage, GetFanSpeed};

EFI_STATUS EFIAPI ReadBank(uint8_t bank, uint8_t index, uint8_t* value) {
  if (!value || bank >= kBanks) return EFI_INVALID_PARAMETER;
  *value = gFans.Read(bank, index);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI WriteBank(uint8_t bank, uint8_t index, uint8_t value) {
  if (bank >= kBanks) return EFI_INVALID_PARAMETER;
  gFans.Write(bank, index, value);
  return EFI_SUCCESS;
}

SIO_BANK_REGISTER_PROTOCOL gBanks{{}, ReadBank, WriteBank};

EFI_STATUS EFIAPI WriteMonitor(HW_MONITOR_REGISTER_PROTOCOL*, uint16_t index, uint8_t value) {
  if (index == kMonitorStatusRegister) return EFI_WRITE_PROTECTED;
  gMonitor[index] = value;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ReadMonitor(HW_MONITOR_REGISTER_PROTOCOL*, uint16_t index, uint8_t* value) {
  if (!value) return EFI_INVALID_PARAMETER;
  *value = gMonitor[index];
  return EFI_SUCCESS;
}

HW_MONITOR_REGISTER_PROTOCOL gMonitorProtocol{WriteMonitor, ReadMonitor};

uint32_t PercentOfDuty(uint32_t duty) {
  return (duty * 100 + 127) / 255;
}

// A calibration finds the lowest duty at which each fan still turns.
void EFIAPI Calibrate(EFI_EVENT, void*) {
  FAN_CALIBRATION_DATA data{};
  for (size_t fan = 0; fan < kFans; ++fan) {
    data.minimumPercent[fan] = uint8_t(PercentOfDuty(CFanController::LowestTurningDuty(fan)));
  }
  const FAN_CALIBRATION_FLAGS flags{
      {FanCalibrationKind::Pwm, FanCalibrationKind::Pwm, FanCalibrationKind::Dc}};
  WriteVariable({FAN_CALIBRATION_DATA::kName, FAN_CALIBRATION_DATA::kGuid}, kStoredBootVariable,
                BytesOf(data));
  WriteVariable({FAN_CALIBRATION_FLAGS::kName, FAN_CALIBRATION_FLAGS::kGuid}, kStoredBootVariable,
                BytesOf(flags));
}

}  // namespace

EFI_STATUS InstallSensors() {
  if (const auto planted = GetEfiVariable<SIMULATED_READINGS>(kSimulatedReadingsVariable)) {
    gPlanted = *planted;
  }
  gMonitor[kMonitorStatusRegister] = kMonitorStatus;
  // The second chassis header carries a three-pin fan.
  MONITOR_FEATURES features{};
  features.chassisFanIsDc[1] = 1;
  WriteVariable({MONITOR_FEATURES::kName, MONITOR_FEATURES::kGuid}, kVolatileBootVariable,
                BytesOf(features));

  auto watch = WatchProtocol(kFanCalibrationRequestGuid, Calibrate);
  if (!watch) return watch.Status();
  watch->Release();  // Watches for the rest of the boot.
  EFI_STATUS status = InstallProtocol(gSensors);
  if (!EFI_ERROR(status)) status = InstallProtocol(gBanks);
  if (!EFI_ERROR(status)) status = InstallProtocol(gMonitorProtocol);
  return status;
}

}  // namespace qx::mainboard
