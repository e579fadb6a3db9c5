// The parts of the screen that are to be composed again, as rectangles that never overlap.
#pragma once

#include <array>
#include <span>

#include "toolkit/base/geometry.h"

namespace qx {

class CDirtyRegion {
 public:
  static constexpr size_t kCapacity = 40;

  // Overlapping rectangles are joined. One rectangle too many makes the whole screen dirty.
  void Add(const Rect& area, const Rect& screen);
  void Clear() { count_ = 0; }

  // A rectangle that was joined into another keeps its place, empty.
  std::span<const Rect> Rects() const { return {rects_.data(), count_}; }
  Rect Bounds() const;

 private:
  void AbsorbOverlaps(Rect& grown);

  std::array<Rect, kCapacity> rects_;
  size_t count_ = 0;
};

}  // namespace qx
