// Drags an element with the pointer and lets it glide on after the release.
#pragma once

#include "toolkit/desktop/animator.h"
#include "toolkit/widgets/drag_tracker.h"

namespace qx {

class CKineticScroller final : private CAnimationCallback {
 public:
  explicit CKineticScroller(AxisMode mode) { tracker_.SetAxisMode(mode); }

  // Its target, axis mode and limits hold for the glide too.
  CDragTracker& GetTracker() { return tracker_; }
  const CDragTracker& GetTracker() const { return tracker_; }

  // A glide ends on a whole number of pages along each axis whose page length is not zero.
  void SetPageSize(Size size) { page_ = size; }

  void BeginDrag();
  void StartFling();
  void StopGlide() { animator_.Stop(); }

 private:
  void OnProgress(uint32_t argument, double progress) override;

  CDragTracker tracker_;
  CAnimator animator_{this, 0, EaseOutQuad};
  Size page_;
  Point start_;
  Point end_;
};

}  // namespace qx
