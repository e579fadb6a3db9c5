/*
 * Converts between stored fan settings and plot pixels, with Y growing downwards, so that full
 * duty is at 0 and no duty at 246.
 */
#include "frontend/pages/fan_graph_scale.h"

#include <cmath>

#include "frontend/board/fan_model.h"

namespace qx {
namespace {

constexpr float kPlotWidth = 495;
constexpr float kPlotHeight = 246;
constexpr float kWholeScale = 100;
constexpr uint32_t kWholePercent = 100;
constexpr float kFullDutyF = 255;

}  // namespace

// Cuts fractions off where FanGraphCurve rounds: 50 degrees give 247 here and 248 there, and
// FanGraphTemperature turns both back into 50.
int32_t FanGraphX(uint32_t temperature) {
  return static_cast<int32_t>(static_cast<uint32_t>(kPlotWidth) * temperature / kWholePercent);
}

int32_t FanGraphY(uint32_t duty) {
  const auto height = static_cast<int32_t>(kPlotHeight);
  const auto percent = static_cast<int32_t>(PercentOfDuty(duty));
  return height - percent * height / static_cast<int32_t>(kWholePercent);
}

// x must be within the plot, since a negative degree would wrap in the unsigned result.
uint32_t FanGraphTemperature(int32_t x) {
  return static_cast<uint32_t>(std::lround(static_cast<float>(x) * kWholeScale / kPlotWidth));
}

uint32_t FanGraphDuty(int32_t y) {
  const auto percent = static_cast<uint32_t>(
      std::lround((kPlotHeight - static_cast<float>(y)) * kWholeScale / kPlotHeight));
  return DutyOfPercent(percent);
}

// Duties are rounded to whole percents before they become pixels: 128 of 255 is 50.2, taken as 50,
// which puts the point at y 123.
FAN_CURVE FanGraphCurve(const FAN_CURVE_POINTS& points) {
  FAN_CURVE curve{};
  for (size_t i = 0; i < kCurvePointCount; ++i) {
    const float t = static_cast<float>(points.temperatures[i]);
    const auto percent = static_cast<float>(
        std::lround(static_cast<float>(points.duties[i]) * kWholeScale / kFullDutyF));
    curve.x[i] = static_cast<int32_t>(std::lround(kPlotWidth * t / kWholeScale));
    curve.y[i] =
        static_cast<int32_t>(std::lround(kPlotHeight - percent * kPlotHeight / kWholeScale));
  }
  return curve;
}

}  // namespace qx
