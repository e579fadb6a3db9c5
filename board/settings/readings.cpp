#include "board/settings/readings.h"

#include "board/settings/settings_driver.h"
#include "board_forms.h"
#include "runtime/format.h"
#include "runtime/services.h"
#include "uefi/board/board_sensor.h"

namespace qx {
namespace {

using namespace board_forms;

constexpr char16_t kNoReading[] = u"N/A";

std::u16string Temperature(const BOARD_SENSOR_PROTOCOL& sensors, Sensor sensor) {
  return Format(u"%d°C", sensors.GetTemperature(sensor) / 10);
}

std::u16string FanSpeed(const BOARD_SENSOR_PROTOCOL& sensors, Sensor sensor) {
  const int32_t speed = sensors.GetFanSpeed(sensor);
  return speed > 0 ? Format(u"%d RPM", speed) : kNoReading;
}

std::u16string Voltage(const BOARD_SENSOR_PROTOCOL& sensors, Sensor sensor) {
  const int32_t millivolts = sensors.GetVoltage(sensor);
  return millivolts > 0 ? Format(u"%d.%03d V", millivolts / 1000, millivolts % 1000) : kNoReading;
}

struct Reading {
  EFI_QUESTION_ID question;
  EFI_STRING_ID text;
  Sensor sensor;
  std::u16string (*read)(const BOARD_SENSOR_PROTOCOL&, Sensor);
};

constexpr Reading kReadings[] = {
    {kProcessorHeatQuestion, kProcessorHeatText, Sensor::ProcessorTemperature, Temperature},
    {kBoardHeatQuestion, kBoardHeatText, Sensor::BoardTemperature, Temperature},
    {kProcessorFanQuestion, kProcessorFanText, Sensor::ProcessorFan, FanSpeed},
    {kChassisFan1Question, kChassisFan1Text, Sensor::ChassisFan1, FanSpeed},
    {kChassisFan2Question, kChassisFan2Text, Sensor::ChassisFan2, FanSpeed},
    {kCoreVoltageQuestion, kCoreVoltageText, Sensor::CoreVoltage, Voltage},
    {kRail3V3Question, kRail3V3Text, Sensor::Rail3V3, Voltage},
    {kRail5VQuestion, kRail5VText, Sensor::Rail5V, Voltage},
    {kRail12VQuestion, kRail12VText, Sensor::Rail12V, Voltage},
};

}  // namespace

bool RefreshReading(EFI_QUESTION_ID question) {
  for (const Reading& reading : kReadings) {
    if (reading.question != question) continue;
    const auto* sensors = LocateProtocol<BOARD_SENSOR_PROTOCOL>();
    SetFormText(reading.text, sensors ? reading.read(*sensors, reading.sensor) : kNoReading);
    return true;
  }
  return false;
}

}  // namespace qx
