// Makes an element's size follow the pointer from a press to its release.
#pragma once

#include "toolkit/widgets/drag_tracker.h"

namespace qx {

class CResizeTracker final : public CPointerHandler {
 public:
  void SetTarget(CViewElement* target) { target_ = target; }
  void SetAxisMode(AxisMode mode) { axisMode_ = mode; }
  void SetLimits(const DragLimits& limits) { limits_ = limits; }  // Of the width and the height.

  void Begin();
  void End();

  void OnMove(Point pointer, PointerFlags flags) override;

 private:
  Weak<CViewElement> target_;
  AxisMode axisMode_ = AxisMode::Both;
  DragLimits limits_;
  Point start_;
  Size startSize_;
};

}  // namespace qx
