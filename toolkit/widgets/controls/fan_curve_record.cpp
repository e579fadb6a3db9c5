#include "toolkit/widgets/controls/fan_curve_record.h"

#include <SkCanvas.h>

namespace qx {

const FAN_CURVE* CurveOfMode(const FAN_CURVE_RECORD& record, uint32_t mode) {
  switch (static_cast<CurveMode>(mode)) {
    case CurveMode::Fixed0: return &record.fixed0;
    case CurveMode::Fixed1: return &record.fixed1;
    case CurveMode::Fixed2: return &record.fixed2;
    case CurveMode::Custom: return &record.custom;
    case CurveMode::Fixed4: return &record.fixed4;
  }
  return nullptr;
}

CurveLine FixedCurveLine(const FAN_CURVE& curve, Point margin, int width, int height) {
  CurveLine line;
  line[0] = {margin.x, height - margin.y};
  line[1] = {margin.x, margin.y + curve.y[0]};
  for (size_t i = 0; i < kCurvePointCount; ++i) {
    line[2 + i] = {margin.x + curve.x[i], margin.y + curve.y[i]};
  }
  line.back() = {width - margin.x, margin.y + curve.y.back()};
  return line;
}

void DrawCurveLine(SkCanvas& canvas, const CurveLine& line, Color color, float strokeWidth) {
  std::array<SkPoint, std::tuple_size_v<CurveLine>> points;
  for (size_t i = 0; i < line.size(); ++i) points[i] = SkPoint::Make(line[i].x, line[i].y);
  SkPaint paint;
  paint.setColor(color);
  paint.setStrokeWidth(strokeWidth);
  paint.setAntiAlias(false);
  canvas.drawPoints(SkCanvas::kPolygon_PointMode, points.size(), points.data(), paint);
}

}  // namespace qx
