// The fan-control page's graph: where a temperature and a duty stand in its plot, 495 pixels for
// 0 to 100 degrees across and 246 pixels for the duty's percent upwards, and back.
#pragma once

#include <cstdint>

#include "toolkit/widgets/controls/fan_curve_record.h"
#include "uefi/board/fan_model.h"

namespace qx {

int32_t FanGraphX(uint32_t temperature);
int32_t FanGraphY(uint32_t duty);  // A duty from 0 to 255.
uint32_t FanGraphTemperature(int32_t x);
uint32_t FanGraphDuty(int32_t y);

// A stored curve's points on the plot.
FAN_CURVE FanGraphCurve(const FAN_CURVE_POINTS& points);

}  // namespace qx
