// The right edge of a tree node's header or a setting row, where a small mark can be clicked.
#pragma once

#include "toolkit/base/geometry.h"
#include "toolkit/elements/notifications.h"

namespace qx {

class HotZone {
 public:
  static constexpr int kMarkSize = 10;
  // How far from the row's right edge a click is the mark's.
  static constexpr int kClickWidth = 23;

  explicit constexpr HotZone(Size row) : row_(row) {}

  static constexpr int MarkX(int rowWidth, int markWidth) {
    return rowWidth - kMarkMargin - markWidth;
  }

  constexpr bool TakesClick(const PointerEvent& event) const {
    return Holds({row_.width - kClickWidth, 0, row_.width, row_.height}, event);
  }

  // The mark lights up over a smaller area than the one that takes the click.
  constexpr bool IsOnMark(const PointerEvent& event) const {
    const int left = MarkX(row_.width, kMarkSize);
    const int middle = row_.height / 2;
    return Holds({left, middle - kMarkSize / 2, left + kMarkSize, middle + kMarkSize}, event);
  }

 private:
  static constexpr int kMarkMargin = 5;

  // The zones include their right and bottom edges, and not their left and top ones.
  static constexpr bool Holds(const Rect& zone, const PointerEvent& event) {
    return zone.Moved(1, 1).Contains(Point{event.x, event.y});
  }

  Size row_;
};

}  // namespace qx
