// Moves an element from one place to another over time.
#pragma once

#include "toolkit/desktop/animator.h"
#include "toolkit/elements/view_element.h"

namespace qx {

// The point at `progress` (0 to 1) of the way, truncated toward zero.
constexpr Point Interpolate(Point from, Point to, double progress) {
  return {static_cast<int>(from.x + (to.x - from.x) * progress),
          static_cast<int>(from.y + (to.y - from.y) * progress)};
}

class CSlide final : private CAnimationCallback {
 public:
  CSlide(uint32_t milliseconds, EasingFunction easing) : animator_(this, milliseconds, easing) {}

  // From where the element is now.
  void Start(CViewElement* element, Point destination);

  // Takes a running slide to its destination at once.
  void Finish();

 private:
  void OnProgress(uint32_t argument, double progress) override;

  CAnimator animator_;
  Weak<CViewElement> element_;
  Point from_;
  Point to_;
};

}  // namespace qx
