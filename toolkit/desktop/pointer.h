// Where the desktop gets pointer samples from, and whom it gives them to.
#pragma once

#include <cstdint>
#include <optional>

#include "toolkit/base/geometry.h"
#include "toolkit/desktop/input_handler.h"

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

 protected:
  ~CPointerDevice() = default;
};

// Passed with every pointer operation and on to the elements; the desktop sets none.
using PointerFlags = uint32_t;
inline constexpr PointerFlags kNoPointerFlags = 0;

// Positions are on the screen. The desktop's pointer loop sends all but the extra buttons, which
// no sample reports.
class CPointerHandler : public CInputHandler {
 public:
  virtual void OnMove(Point /*position*/, PointerFlags /*flags*/) {}
  virtual void OnLeftDown(Point /*position*/, PointerFlags /*flags*/) {}
  virtual void OnLeftUp(Point /*position*/, PointerFlags /*flags*/) {}
  virtual void OnRightDown(Point /*position*/, PointerFlags /*flags*/) {}
  virtual void OnRightUp(Point /*position*/, PointerFlags /*flags*/) {}
  virtual void OnThirdButton(Point /*position*/, PointerFlags /*flags*/) {}
  virtual void OnExtraButton1(Point /*position*/, PointerFlags /*flags*/) {}
  virtual void OnExtraButton2(Point /*position*/, PointerFlags /*flags*/) {}
  virtual void OnExtraButton3(Point /*position*/, PointerFlags /*flags*/) {}
  virtual void ResetHover(Point /*position*/, PointerFlags /*flags*/) {}

 protected:
  ~CPointerHandler() = default;
};

}  // namespace qx
