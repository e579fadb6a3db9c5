#include "board/mouse/pointer_tracker.h"

#include <algorithm>

namespace qx {
namespace {

constexpr int32_t kMostWheelStepsAtOnce = 8;

PointerButton HeldButton(const PointerReportLayout& layout, ByteView report) {
  constexpr std::array kButtons{PointerButton::Left, PointerButton::Right, PointerButton::Third};
  for (size_t i = 0; i < kButtons.size(); ++i) {
    if (layout.buttons[i].Read(report) != 0) return kButtons[i];
  }
  return PointerButton::None;
}

}  // namespace

int32_t PointerTracker::Range::Follow(int32_t position, const HidField& axis,
                                      ByteView report) const {
  const int64_t value = axis.Read(report);
  const int64_t span = int64_t{axis.maximum} - axis.minimum + 1;
  const int64_t target =
      axis.relative ? position + value : first + (value - axis.minimum) * (last - first + 1) / span;
  return static_cast<int32_t>(std::clamp<int64_t>(target, first, last));
}

void PointerTracker::SetRange(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  columns_ = {left, std::max(left, right - 1)};
  rows_ = {top, std::max(top, bottom - 1)};
  if (!hasMoved_ || !columns_.Holds(latest_.x) || !rows_.Holds(latest_.y)) {
    latest_ = {columns_.Middle(), rows_.Middle()};
  }
  Flush();
}

void PointerTracker::TakeReport(const PointerReportLayout& layout, ByteView report) {
  const auto fields = layout.Fields(report);
  if (!fields) return;
  hasMoved_ = true;

  // The move comes first, so that a button is pressed over what is already hovered.
  const int32_t x = columns_.Follow(latest_.x, layout.x, *fields);
  const int32_t y = rows_.Follow(latest_.y, layout.y, *fields);
  Enqueue({x, y, latest_.button});
  const PointerButton held = HeldButton(layout, *fields);
  Enqueue({x, y, held});

  // A wheel step is a state of its own, which would look like the release of a held button.
  if (held != PointerButton::None) return;
  const int32_t steps =
      std::clamp(layout.wheel.Read(*fields), -kMostWheelStepsAtOnce, kMostWheelStepsAtOnce);
  for (int32_t step = 0; step < std::max(steps, -steps); ++step) {
    Enqueue({x, y, steps > 0 ? PointerButton::WheelUp : PointerButton::WheelDown});
    Enqueue({x, y, held});
  }
}

void PointerTracker::Enqueue(const PointerState& state) {
  if (state == latest_) return;
  const PointerButton before = waiting_ > 1 ? queue_[waiting_ - 2].button : current_.button;
  const bool continuesMove =
      waiting_ > 0 && state.button == latest_.button && latest_.button == before;
  if (!continuesMove && waiting_ < kQueueSize) ++waiting_;
  queue_[waiting_ - 1] = latest_ = state;
}

void PointerTracker::Advance() {
  if (waiting_ == 0) return;
  current_ = queue_.front();
  std::shift_left(queue_.begin(), queue_.begin() + waiting_, 1);
  --waiting_;
}

void PointerTracker::Flush() {
  waiting_ = 0;
  latest_.button = PointerButton::None;
  current_ = latest_;
}

}  // namespace qx
