#include "toolkit/widgets/resize_tracker.h"

#include "toolkit/desktop/desktop.h"

namespace qx {

void CResizeTracker::Begin() {
  if (!target_) return;
  End();
  start_ = CDesktop::GetInstance().GetPointerPosition();
  startSize_ = target_->GetSize();
  CDesktop::GetInstance().AddPointerHandler(this);
}

void CResizeTracker::End() {
  CDesktop::GetInstance().RemovePointerHandler(this);
}

void CResizeTracker::OnMove(Point pointer, PointerFlags /*flags*/) {
  if (!target_) return;
  const Point size = limits_.Clamp(
      {startSize_.width + pointer.x - start_.x, startSize_.height + pointer.y - start_.y});
  if (MovesX(axisMode_)) target_->SetWidth(size.x);
  if (MovesY(axisMode_)) target_->SetHeight(size.y);
}

}  // namespace qx
