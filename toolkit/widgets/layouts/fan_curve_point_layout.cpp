#include "toolkit/widgets/layouts/fan_curve_point_layout.h"

#include <cmath>

#include "runtime/format.h"
#include "toolkit/desktop/compositor.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/elements/root_controller.h"
#include "toolkit/text/text_control.h"
#include "toolkit/widgets/box_view.h"
#include "toolkit/widgets/navigation.h"
#include "toolkit/widgets/toolkit_words.h"

namespace qx {
namespace {

constexpr float kPlotWidth = 495;
constexpr float kPlotHeight = 246;
constexpr float kDegrees = 100;
constexpr float kPercent = 100;

// The tooltip stands below the pointer, and not at all where it would leave the screen.
constexpr int kTooltipDrop = 32;
constexpr Size kTooltipSize{140, 25};
constexpr int kTooltipRoomRight = 115;
constexpr int kTooltipRoomBelow = 57;

int Round(float value) {
  return static_cast<int>(std::lround(value));
}

// The handles are box views; only their drag mode is touched, which the box view owns.
CBoxView* BoxOf(const CViewElement* element) {
  return static_cast<CBoxView*>(element->GetOwner());
}

}  // namespace

int TemperatureAt(int x) {
  return Round(x * kDegrees / kPlotWidth);
}

int XOfTemperature(int temperature) {
  return Round(temperature * kPlotWidth / kDegrees);
}

int DutyAt(int y) {
  return Round((kPlotHeight - y) * kPercent / kPlotHeight);
}

void CFanCurvePointLayout::OnChildAdded(CViewElement* container, CViewElement* child) {
  child->SetAcceptsPointer(true);
  child->SetExcludedFromLayout(true);
  child->SetId(0);
  if (child->GetOwner()) BoxOf(child)->SetDragMode(DragMode::Move);
  container_ = container;
  if (points_.size() < kRoom) {
    auto moved = std::make_unique<CListenerNode>([this, handle = Weak(child)] {
      if (handle) OnPointMoved(handle);
    });
    child->AddListener(moved.get(), kXChanged | kYChanged);
    points_.push_back({child, std::move(moved)});
  }
  child->SetVisible(false);
}

void CFanCurvePointLayout::OnChildRemoved(CViewElement* /*container*/, CViewElement* child) {
  child->SetExcludedFromLayout(false);
  if (child->GetOwner() && BoxOf(child)->GetDragMode() == DragMode::Move) {
    BoxOf(child)->SetDragMode(DragMode::None);
  }
  // Another kind of dragging still needs the pointer.
  if (!child->GetOwner() || BoxOf(child)->GetDragMode() == DragMode::None) {
    child->SetAcceptsPointer(false);
  }
  if (const auto index = IndexOf(child)) points_.erase(points_.begin() + *index);
}

std::optional<size_t> CFanCurvePointLayout::IndexOf(const CViewElement* element) const {
  for (size_t i = 0; i < points_.size(); ++i) {
    if (points_[i].element == element) return i;
  }
  return std::nullopt;
}

void CFanCurvePointLayout::OnPointMoved(CViewElement* handle) {
  const auto index = IndexOf(handle);
  if (!active_ || !index) return;
  const Ref keepAlive(handle);
  KeepApart(handle, *index);
  KeepRising(handle, *index);
  if (CViewElement* graph = OwnedAncestor(handle)) graph->MarkDirty();
  ShowPointTooltip(handle);
}

// Points 0 and the last stay where they are put; the inner ones keep their order. Where the
// neighbours leave no room for both bounds, the left one holds, so that the point comes to rest.
void CFanCurvePointLayout::KeepApart(CViewElement* handle, size_t index) {
  if (!handle->IsVisible() || index < 1 || index > 3 || points_.size() < 5) return;
  const auto x = [this](size_t i) { return points_[i].element ? points_[i].element->GetX() : 0; };
  const auto right = [this, &x](size_t i) {
    return x(i) + (points_[i].element ? points_[i].element->GetWidth() : 0);
  };
  const int width = handle->GetWidth();
  // Whether a handle at `at` is too far left, and the temperature that it then takes.
  const auto tooFarLeft = [&](int at) {
    return index == 1 ? at < x(0) : TemperatureAt(at) < TemperatureAt(right(index - 1)) + 1;
  };
  const int leftmost = index == 1 ? TemperatureAt(x(0)) : TemperatureAt(x(index - 1)) + kMinimumGap;
  const auto tooFarRight = [&](int at) {
    return index == 3 ? at > x(4) : TemperatureAt(at + width) + 1 > TemperatureAt(x(index + 1));
  };
  const int rightmost =
      index == 3 ? TemperatureAt(x(4)) : TemperatureAt(x(index + 1)) - kMinimumGap;

  const int own = handle->GetX();
  std::optional<int> temperature;
  if (tooFarLeft(own)) {
    temperature = leftmost;
  } else if (tooFarRight(own)) {
    temperature = tooFarLeft(XOfTemperature(rightmost)) ? leftmost : rightmost;
  }
  // A setter tells the listeners even of no change, which would run this again.
  if (temperature && XOfTemperature(*temperature) != own)
    handle->SetX(XOfTemperature(*temperature));
}

// The duty never falls as the temperature rises, and the hidden end points bound it.
void CFanCurvePointLayout::KeepRising(CViewElement* handle, size_t index) {
  const CViewElement* container = container_;
  if (!container) return;
  int y = std::max(0, std::min(handle->GetY(), container->GetHeight() - handle->GetHeight()));

  if (index > 0) {
    const CViewElement* first = points_.front().element;
    if (first && !first->IsVisible() && y > first->GetY()) y = first->GetY();
  }
  if (index + 1 < points_.size()) {
    const CViewElement* last = points_.back().element;
    if (last && !last->IsVisible() && y < last->GetY()) y = last->GetY();
  }
  if (y != handle->GetY()) handle->SetY(y);

  for (size_t i = index; i-- > 0;) {
    CViewElement* point = points_[i].element;
    if (!point || !point->IsVisible() || point->GetY() >= y) break;
    point->SetY(y);
  }
  for (size_t i = index + 1; i < points_.size(); ++i) {
    CViewElement* point = points_[i].element;
    if (!point || !point->IsVisible() || point->GetY() <= y) break;
    point->SetY(y);
  }
}

void CFanCurvePointLayout::ShowPointTooltip(const CViewElement* handle) const {
  if (!handle->GetOwner() || !BoxOf(handle)->GetDragState().IsDragging()) return;
  const Point pointer = CDesktop::GetInstance().GetPointerPosition();
  const Rect screen = CCompositor::GetInstance().GetScreenRect();
  CTextControl* tooltip = CRootController::GetInstance().GetTooltip();
  CViewElement* element = tooltip->GetElement();
  // One shown at the press would stay behind with old figures.
  if (pointer.x + kTooltipRoomRight >= screen.Width() ||
      pointer.y + kTooltipRoomBelow >= screen.Height()) {
    return element->SetVisible(false);
  }
  element->SetPosition({pointer.x, pointer.y + kTooltipDrop});
  element->SetSize(kTooltipSize);
  element->SetVisible(true);
  element->BringToFront();
  tooltip->SetText(
      Format(gToolkitWords.fanPointTip, TemperatureAt(handle->GetX()), DutyAt(handle->GetY())));
}

}  // namespace qx
