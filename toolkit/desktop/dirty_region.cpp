#include "toolkit/desktop/dirty_region.h"

namespace qx {

void CDirtyRegion::Add(const Rect& area, const Rect& screen) {
  const Rect visible = area.Intersection(screen);
  if (visible.IsEmpty()) return;
  for (Rect& listed : std::span(rects_).first(count_)) {
    if (listed.Contains(visible)) return;
    if (!listed.Intersects(visible)) continue;
    listed = listed.Union(visible);
    return AbsorbOverlaps(listed);
  }
  if (count_ < kCapacity) {
    rects_[count_++] = visible;
  } else {
    rects_[0] = screen;
    count_ = 1;
  }
}

void CDirtyRegion::AbsorbOverlaps(Rect& grown) {
  for (bool absorbed = true; absorbed;) {
    absorbed = false;
    for (Rect& other : std::span(rects_).first(count_)) {
      if (&other == &grown || !other.Intersects(grown)) continue;
      grown = grown.Union(other);
      other = {};
      absorbed = true;
    }
  }
}

Rect CDirtyRegion::Bounds() const {
  Rect bounds;
  for (const Rect& rect : Rects()) bounds = bounds.Union(rect);
  return bounds;
}

}  // namespace qx
