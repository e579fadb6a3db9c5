// Where the desktop gets pointer samples from, and whom it gives them to.
#pragma once

#include <optional>

#include "toolkit/base/geometry.h"
#include "toolkit/base/ref.h"

namespace qx {

enum class PointerState : unsigned char { None, Left, Right, Third, WheelUp, WheelDown };

struct POINTER_SAMPLE {
  Point position;
  PointerState state = PointerState::None;

  friend constexpr bool operator==(const POINTER_SAMPLE&, const POINTER_SAMPLE&) = default;
};

class CPointerDevice {
 public:
  // Nothing while neither the position nor the state has changed.
  virtual std::optional<POINTER_SAMPLE> GetState() = 0;

  // At the end of every turn of the outer loop.
  virtual void EndTurn() {}

 protected:
  ~CPointerDevice() = default;
};

// Positions are on the screen. A handler that is destroyed gives up its desktop slot.
class CPointerHandler : public CWeakTarget {
 public:
  virtual void OnMove(Point /*position*/) {}
  virtual void OnLeftDown(Point /*position*/) {}
  virtual void OnLeftUp(Point /*position*/) {}
  virtual void OnRightDown(Point /*position*/) {}
  virtual void OnRightUp(Point /*position*/) {}
  virtual void OnThirdButton(Point /*position*/) {}
  virtual void ResetHover() {}

 protected:
  ~CPointerHandler() = default;
};

}  // namespace qx
