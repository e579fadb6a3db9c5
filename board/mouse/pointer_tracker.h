// Turns the reports of pointing devices into a sequence of states on the screen.
//
// Reports arrive in an interrupt while setup polls only between its repaints, so the states wait in
// a queue: a quick click or a wheel step is never missed, and mere moves are merged into one.
#pragma once

#include <array>

#include "board/mouse/hid_report.h"

namespace qx {

enum class PointerButton : uint8_t { None, Left, Right, Third, WheelUp, WheelDown };

struct PointerState {
  int32_t x = 0;
  int32_t y = 0;
  PointerButton button = PointerButton::None;

  friend bool operator==(const PointerState&, const PointerState&) = default;
};

// Allocates nothing, so that it can be fed at any task priority.
class PointerTracker {
 public:
  // Positions lie from (left, top) up to but not including (right, bottom). A pointer that is
  // outside the new range, or has not moved yet, goes to its middle.
  void SetRange(int32_t left, int32_t top, int32_t right, int32_t bottom);

  void TakeReport(const PointerReportLayout& layout, ByteView report);

  // Makes the oldest waiting state the current one.
  void Advance();

  // Forgets what is waiting and lets go of the buttons; the position is kept.
  void Flush();

  const PointerState& Current() const { return current_; }
  bool IsButtonHeld() const {
    return latest_.button != PointerButton::None || current_.button != PointerButton::None;
  }

 private:
  struct Range {
    int32_t first;
    int32_t last;

    bool Holds(int32_t position) const { return position >= first && position <= last; }
    int32_t Middle() const { return first + (last - first + 1) / 2; }
    int32_t Follow(int32_t position, const HidField& axis, ByteView report) const;
  };

  static constexpr size_t kQueueSize = 64;

  void Enqueue(const PointerState& state);

  Range columns_{0, 0};
  Range rows_{0, 0};
  bool hasMoved_ = false;
  PointerState current_;
  PointerState latest_;
  std::array<PointerState, kQueueSize> queue_;
  size_t waiting_ = 0;
};

}  // namespace qx
