// The board's temperature, voltage and fan sensors.
#pragma once

#include "uefi/base.h"

enum class Sensor : uint16_t {
  NotFitted = 0,
  ProcessorTemperature = 0x9EF,
  BoardTemperature = 0x9F1,
  ProcessorFan = 0x9F3,
  ChassisFan1 = 0x9F5,
  ChassisFan2 = 0x9F7,
  CoreVoltage = 0x9F9,
  Rail3V3 = 0x9FB,
  Rail5V = 0x9FD,
  Rail12V = 0x9FF,
};

struct BOARD_SENSOR_PROTOCOL {
  static constexpr EFI_GUID kGuid = "4F52A445-7682-45AB-CEB2-152E0C2DB4E6"_guid;

  int32_t(EFIAPI* GetTemperature)(Sensor sensor);  // Tenths of a degree Celsius.
  int32_t(EFIAPI* GetVoltage)(Sensor sensor);      // Millivolts.
  int32_t(EFIAPI* GetFanSpeed)(Sensor sensor);     // Revolutions per minute.
};
