// Makes an element follow the pointer from a press to its release, and estimates how fast the
// pointer was moving at the end.
#pragma once

#include <array>

#include "toolkit/desktop/pointer.h"
#include "toolkit/elements/view_element.h"

namespace qx {

enum class AxisMode : uint8_t { Horizontal, Vertical, Both };

constexpr bool MovesX(AxisMode mode) {
  return mode != AxisMode::Vertical;
}
constexpr bool MovesY(AxisMode mode) {
  return mode != AxisMode::Horizontal;
}

// Bounds on a position or a size. Where they cross, the maximum wins.
struct DragLimits {
  static constexpr int kNone = -1;

  Point minimum{kNone, kNone};
  Point maximum{kNone, kNone};

  Point Clamp(Point point) const;
};

// Pixels per second.
struct Velocity {
  double x = 0;
  double y = 0;
};

class CDragTracker final : public CPointerHandler {
 public:
  CViewElement* GetTarget() const { return target_; }
  void SetTarget(CViewElement* target) { target_ = target; }
  AxisMode GetAxisMode() const { return axisMode_; }
  void SetAxisMode(AxisMode mode) { axisMode_ = mode; }
  const DragLimits& GetLimits() const { return limits_; }
  void SetLimits(const DragLimits& limits) { limits_ = limits; }  // Relative to the parent.

  // The pointer holds a scroll bar's thumb, which can move `travel` pixels along its track (0: no
  // thumb is held). The target moves against it, so that the thumb stays under the pointer: across
  // the whole track the target moves by as much as it is taller than its parent.
  void SetThumbDrag(int travel) { thumbTravel_ = travel; }
  bool IsThumbDrag() const { return thumbTravel_ > 0; }

  // No drag begins while every pointer slot is taken.
  void Begin();
  void End();
  bool IsDragging() const { return dragging_; }

  // As of End; zero after a drag that was too short to tell.
  Velocity GetVelocity() const { return velocity_; }

  // Puts the target there, as far as the limits and the axis mode allow.
  void MoveTarget(Point position);

  void OnMove(Point pointer, PointerFlags flags) override;

 private:
  static constexpr size_t kSampleCount = 5;

  Point PositionFor(Point pointer) const;
  void RecordSample(Point pointer);

  Weak<CViewElement> target_;
  AxisMode axisMode_ = AxisMode::Both;
  DragLimits limits_;
  int thumbTravel_ = 0;
  bool dragging_ = false;
  Point start_;
  Point grabOffset_;
  Point last_;
  uint64_t lastTime_ = 0;
  std::array<Velocity, kSampleCount> samples_;
  size_t moves_ = 0;
  Velocity velocity_;
};

}  // namespace qx
