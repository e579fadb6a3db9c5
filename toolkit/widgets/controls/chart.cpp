#include "toolkit/widgets/controls/chart.h"

#include <SkCanvas.h>
#include <SkPath.h>

#include "toolkit/elements/surface.h"
#include "toolkit/picture_ids.h"

namespace qx {

CChart::CChart(CViewElement* parent) : CWidget(parent) {}

void CChart::ApplyProperties(const PropertyList& properties) {
  CWidget::ApplyProperties(properties);
  if (const auto count = properties.Get(Property::Width); count && *count > 0) {
    samples_.assign(*count, 0);
  }
  if (const auto chart = properties.Get(Property::Chart); chart && *chart) chart_ = **chart;
  if (const auto curves = properties.Get(Property::Curves); curves && *curves) curves_ = **curves;
  properties.Read(Property::PlotMarginX, offset_.x);
  properties.Read(Property::PlotMarginY, offset_.y);
  properties.Read(Property::LineColor, lineColor_);
  GetElement()->SetDrawImage(true);
}

void CChart::AddSample(uint16_t sample) {
  if (samples_.empty()) return;
  std::shift_left(samples_.begin(), samples_.end(), 1);
  samples_.back() = sample;
  GetElement()->MarkDirty();
}

void CChart::Draw(CSurface& surface) {
  CWidget::Draw(surface);
  if (chart_.mode == kAreaChart) {
    DrawArea(surface);
  } else {
    DrawCurve(surface);
  }
}

void CChart::DrawArea(CSurface& surface) const {
  // Without a scale there is nothing to draw.
  if (samples_.empty() || chart_.fullScale == 0) return;
  const auto [width, height] = GetElement()->GetSize();
  std::vector<SkPoint> line;
  line.reserve(samples_.size());
  SkPath area;
  area.moveTo(0, height);
  for (size_t i = 0; i < samples_.size(); ++i) {
    const int y = height - height * samples_[i] / chart_.fullScale;
    line.push_back(SkPoint::Make(i, y));
    area.lineTo(i, y);
  }
  area.lineTo(samples_.size() - 1, height);
  area.lineTo(0, height);
  area.close();

  SkCanvas& canvas = surface.Canvas();
  // Stretched over the area under the samples, from the widget's own package.
  const auto picture = static_cast<uint16_t>(PictureId::ChartFill);
  if (const Ref<CBitmap> fill = GetImageByIdOrGuid(Style().image.normal.package, picture)) {
    const SkAutoCanvasRestore restore(&canvas, true);
    canvas.clipPath(area, SkRegion::kIntersect_Op);
    canvas.drawBitmapRect(fill->AsSkBitmap(), SkRect::MakeIWH(width, height), nullptr);
  }
  SkPaint paint;
  paint.setColor(kSampleLineColor);
  paint.setAntiAlias(false);
  canvas.drawPoints(SkCanvas::kPolygon_PointMode, line.size(), line.data(), paint);
}

void CChart::DrawCurve(CSurface& surface) const {
  const FAN_CURVE* stored = CurveOfMode(curves_, curves_.chartCurve);
  if (!stored) return;
  FAN_CURVE curve = *stored;
  // This curve starts level.
  if (curves_.chartCurve == static_cast<uint32_t>(CurveMode::Custom)) curve.y[0] = curve.y[1];
  const CurveLine line =
      FixedCurveLine(curve, offset_, GetElement()->GetWidth(), GetContentElement()->GetHeight());
  DrawCurveLine(surface.Canvas(), line, lineColor_, 0);
}

}  // namespace qx
