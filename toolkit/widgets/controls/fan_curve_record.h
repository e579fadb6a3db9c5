// The curve record that the fan-control page hands to charts and fan-curve graphs by pointer, and
// the line through a fixed curve that both draw. Positions are in plot pixels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "toolkit/base/color.h"
#include "toolkit/base/geometry.h"

class SkCanvas;

namespace qx {

inline constexpr size_t kCurvePointCount = 5;

struct FAN_CURVE {
  std::array<int32_t, kCurvePointCount> x;
  std::array<int32_t, kCurvePointCount> y;
};

// A chart in curve mode and a fan-curve graph show one curve of the record: one of the four fixed
// ones, or the one that the user shapes.
enum class CurveMode : int32_t { Fixed0 = 0, Fixed1 = 1, Fixed2 = 2, Custom = 3, Fixed4 = 4 };

struct FAN_CURVE_RECORD {
  uint32_t recordKey;
  uint32_t chartCurve;  // The CurveMode of a chart that shows this record.
  uint32_t recordWord;
  uint8_t reserved1;
  uint8_t startOnZero;  // The custom curve runs along the bottom up to its first inner point.
  uint8_t reserved2[2];
  FAN_CURVE fixed0;
  FAN_CURVE fixed2;
  FAN_CURVE fixed1;
  FAN_CURVE fixed4;
  FAN_CURVE custom;  // As last saved.
  uint8_t reserved3[8];
};
static_assert(sizeof(FAN_CURVE_RECORD) == 224);
static_assert(offsetof(FAN_CURVE_RECORD, startOnZero) == 13);
static_assert(offsetof(FAN_CURVE_RECORD, fixed0) == 16);
static_assert(offsetof(FAN_CURVE_RECORD, fixed1) == 96);
static_assert(offsetof(FAN_CURVE_RECORD, custom) == 176);

// Null for a number that names no curve.
const FAN_CURVE* CurveOfMode(const FAN_CURVE_RECORD& record, uint32_t mode);

using CurveLine = std::array<Point, 2 * kCurvePointCount - 2>;

// From the bottom of the plot up to the first point, through the five, and level to the right
// edge. `margin` lies around the plot, which is `height` high and `width` wide with its margins.
CurveLine FixedCurveLine(const FAN_CURVE& curve, Point margin, int width, int height);

// An open polyline, without anti-aliasing.
void DrawCurveLine(SkCanvas& canvas, const CurveLine& line, Color color, float strokeWidth);

}  // namespace qx
