#include "toolkit/widgets/drag_tracker.h"

#include <cstdlib>

#include "runtime/hardware.h"
#include "toolkit/desktop/clock.h"
#include "toolkit/desktop/desktop.h"

namespace qx {
namespace {

// A drag that ends this near its start has no velocity.
constexpr int kStillRadius = 10;

constexpr double kNanosecondsPerSecond = 1e9;
constexpr uint64_t kNanosecondsPerMillisecond = 1'000'000;

int ClampCoordinate(int value, int minimum, int maximum) {
  if (minimum != DragLimits::kNone) value = std::max(value, minimum);
  if (maximum != DragLimits::kNone) value = std::min(value, maximum);
  return value;
}

}  // namespace

Point DragLimits::Clamp(Point point) const {
  return {ClampCoordinate(point.x, minimum.x, maximum.x),
          ClampCoordinate(point.y, minimum.y, maximum.y)};
}

void CDragTracker::Begin() {
  moves_ = 0;
  if (!target_) return;
  CDesktop& desktop = CDesktop::GetInstance();
  start_ = last_ = desktop.GetPointerPosition();
  lastTime_ = hardware::ReadTimeStampCounter();
  grabOffset_ = {target_->GetAbsoluteX() - start_.x, target_->GetAbsoluteY() - start_.y};
  // Adding again is harmless: a press may follow a press whose release was lost.
  dragging_ = desktop.AddPointerHandler(this) != CDesktop::kNoSlot;
}

void CDragTracker::End() {
  CDesktop& desktop = CDesktop::GetInstance();
  desktop.RemovePointerHandler(this);
  dragging_ = false;

  velocity_ = {};
  const Point end = desktop.GetPointerPosition();
  const int travel = std::max(std::abs(end.x - start_.x), std::abs(end.y - start_.y));
  if (std::exchange(moves_, 0) < kSampleCount || travel <= kStillRadius) return;
  for (const Velocity& sample : samples_) {
    velocity_.x += sample.x;
    velocity_.y += sample.y;
  }
  velocity_.x /= kSampleCount;
  velocity_.y /= kSampleCount;
}

void CDragTracker::MoveTarget(Point position) {
  if (!target_) return;
  position = limits_.Clamp(position);
  if (MovesX(axisMode_)) target_->SetX(position.x);
  if (MovesY(axisMode_)) target_->SetY(position.y);
}

void CDragTracker::OnMove(Point pointer, PointerFlags /*flags*/) {
  if (dragging_ && target_ && target_->GetParent()) MoveTarget(PositionFor(pointer));
  RecordSample(pointer);
}

Point CDragTracker::PositionFor(Point pointer) const {
  const CViewElement* parent = target_->GetParent();
  if (IsThumbDrag()) {
    const int hidden = std::max(0, target_->GetHeight() - parent->GetHeight());
    pointer.y = start_.y - (pointer.y - start_.y) * hidden / thumbTravel_;
  }
  return {pointer.x + grabOffset_.x - parent->GetAbsoluteX(),
          pointer.y + grabOffset_.y - parent->GetAbsoluteY()};
}

void CDragTracker::RecordSample(Point pointer) {
  const uint64_t now = hardware::ReadTimeStampCounter();
  const uint64_t elapsed = TscToNanoseconds(now - lastTime_);
  const double perSecond = kNanosecondsPerSecond / (elapsed ? elapsed : kNanosecondsPerMillisecond);
  samples_[moves_++ % kSampleCount] = {(pointer.x - last_.x) * perSecond,
                                       (pointer.y - last_.y) * perSecond};
  last_ = pointer;
  lastTime_ = now;
}

}  // namespace qx
