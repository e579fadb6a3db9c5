#include "toolkit/widgets/controls/fan_curve_graph.h"

#include "toolkit/desktop/compositor.h"
#include "toolkit/elements/surface.h"
#include "toolkit/widgets/navigation.h"

namespace qx {

CFanCurveGraph::CFanCurveGraph(CViewElement* parent)
    : CWidget(parent), points_(CViewElement::Create(GetContentElement())) {
  points_->SetLayoutManager(layout_);
}

void CFanCurveGraph::ApplyProperties(const PropertyList& properties) {
  CWidget::ApplyProperties(properties);
  if (const auto record = properties.Get(Property::Curves); record && *record) {
    record_ = **record;
    startOnZero = record_.startOnZero != 0;
    recordWord = record_.recordWord;
    recordKey = record_.recordKey;
  }
  properties.Read(Property::FirstPageValue, firstPageValue);
  properties.Read(Property::SecondPageValue, secondPageValue);
  properties.Read(Property::PlotMarginX, plotMargin_.x);
  properties.Read(Property::PlotMarginY, plotMargin_.y);
}

void CFanCurveGraph::SetMode(CurveMode mode) {
  mode_ = mode;
  const size_t count = layout_->GetPointCount();
  for (size_t i = 0; i < count; ++i) {
    if (CViewElement* point = layout_->GetPoint(i)) {
      point->SetVisible(mode == CurveMode::Custom && i >= 1 && i + 1 < count);
    }
  }
  layout_->SetActive(mode == CurveMode::Custom);
  GetElement()->MarkDirty();
}

namespace {

FAN_CURVE CurveOfHandles(const CFanCurvePointLayout& layout) {
  FAN_CURVE curve{};
  for (size_t i = 0; i < std::min(layout.GetPointCount(), kCurvePointCount); ++i) {
    if (const CViewElement* point = layout.GetPoint(i)) {
      curve.x[i] = point->GetX();
      curve.y[i] = point->GetY();
    }
  }
  return curve;
}

}  // namespace

FAN_CURVE CFanCurveGraph::LiveCurve() const {
  return CurveOfHandles(*layout_);
}

std::array<int32_t, 2 * kCurvePointCount> CFanCurveGraph::GetPoints() const {
  const FAN_CURVE curve = LiveCurve();
  std::array<int32_t, 2 * kCurvePointCount> values;
  std::ranges::copy(curve.x, values.begin());
  std::ranges::copy(curve.y, values.begin() + kCurvePointCount);
  return values;
}

void CFanCurveGraph::SavePoints() {
  record_.custom = LiveCurve();
  record_.startOnZero = startOnZero;
  record_.recordWord = recordWord;
  if (mode_ == CurveMode::Custom) modified = false;
}

void CFanCurveGraph::RestorePoints() {
  if (mode_ != CurveMode::Custom) return;
  for (size_t i = 0; i < std::min(layout_->GetPointCount(), kCurvePointCount); ++i) {
    if (CViewElement* point = layout_->GetPoint(i)) {
      point->SetPosition({record_.custom.x[i], record_.custom.y[i]});
    }
  }
  SavePoints();
  modified = false;
  GetElement()->MarkDirty();
}

void CFanCurveGraph::OnLeftUp(const PointerEvent& /*event*/) {
  GetElement()->MarkDirty();
  if (CViewElement* ancestor = OwnedAncestor(GetElement())) ancestor->MarkDirty();
  if (CViewElement* tooltip = CCompositor::GetInstance().GetTooltipElement()) {
    tooltip->SetPosition({});
    tooltip->SetSize({});
    tooltip->SetVisible(false);
    tooltip->SendToBack();
    tooltip->MarkDirty();
  }
  modified = true;
  if (HasCallback() && IsBound()) Report(WIDGET_EVENT::Activate);
}

void CFanCurveGraph::OnWidthChanged() {
  CWidget::OnWidthChanged();
  points_->SetWidth(GetContentElement()->GetWidth());
}

void CFanCurveGraph::OnHeightChanged() {
  FillContentHeight(points_);
}

// Point 0 is not drawn: the curve starts at the bottom of the plot, below point 1 or at the left
// edge, and rises to point 1.
CurveLine CFanCurveGraph::CustomCurveLine(const FAN_CURVE& curve) const {
  const int bottom = GetContentElement()->GetHeight() - plotMargin_.y;
  const auto at = [this, &curve](size_t i) {
    return Point{plotMargin_.x + curve.x[i], plotMargin_.y + curve.y[i]};
  };
  CurveLine line;
  line[0] = {plotMargin_.x, bottom};
  line[1] = startOnZero ? Point{plotMargin_.x + curve.x[1], bottom}
                        : Point{plotMargin_.x, plotMargin_.y + curve.y[1]};
  line[2] = at(1);
  line[3] = at(1);
  line[4] = at(2);
  line[5] = at(3);
  line[6] = at(4);
  line[7] = {GetElement()->GetWidth() - plotMargin_.x, plotMargin_.y + curve.y[4]};
  return line;
}

void CFanCurveGraph::Draw(CSurface& surface) {
  CWidget::Draw(surface);
  if (layout_->GetPointCount() == 0) return;
  SkCanvas& canvas = surface.Canvas();
  if (mode_ != CurveMode::Custom) {
    if (const FAN_CURVE* curve = CurveOfMode(record_, static_cast<uint32_t>(mode_))) {
      DrawCurveLine(canvas,
                    FixedCurveLine(*curve, plotMargin_, GetElement()->GetWidth(),
                                   GetContentElement()->GetHeight()),
                    kFixedCurveColor, kCurveWidth);
    }
    return;
  }
  DrawCurveLine(canvas, CustomCurveLine(record_.custom), kSavedCurveColor, kCurveWidth);
  if (layout_->GetPointCount() >= kCurvePointCount) {
    DrawCurveLine(canvas, CustomCurveLine(LiveCurve()), kLiveCurveColor, kCurveWidth);
  }
}

}  // namespace qx
