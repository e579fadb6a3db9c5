/*
 * Sizes the container to its visible tiles, then lets the base class put them into the slots
 * computed here and limit their dragging.
 */
#include "toolkit/widgets/layouts/stack_layout.h"

namespace qx {

void CStackLayout::PlaceItems(CViewElement* container) {
  // The length must be set first, because ConfineDrag reads it back for the drag limits.
  axis_.SetLength(container, MeasureLength());
  CTileLayout::PlaceItems(container);
}

int CStackLayout::MeasureLength() const {
  // Starting at minus one gap cancels the gap added after the last tile: two tiles of 30 with gap
  // 10 give -10 + 40 + 40 = 70.
  int extent = -gap_;
  for (const CViewElement* tile : GetItems()) {
    if (tile->IsVisible()) extent += axis_.Length(tile) + gap_;
  }
  return extent > 0 ? extent + 2 * startOffset_ : 0;
}

std::vector<Point> CStackLayout::FindSlots(const CViewElement* /*container*/) const {
  std::vector<Point> slots;
  int next = startOffset_;
  for (const CViewElement* tile : GetItems()) {
    // A hidden tile still gets an entry, its present position, so that slot indices match item
    // indices.
    Point& slot = slots.emplace_back(Axis::PositionOf(tile));
    if (!tile->IsVisible()) continue;
    (axis_.IsVertical() ? slot.y : slot.x) = next;
    next += axis_.Length(tile) + gap_;
  }
  return slots;
}

void CStackLayout::ConfineDrag(CDragTracker& tracker, const CViewElement* container,
                               const CViewElement* tile) const {
  const int last =
      std::max(startOffset_, axis_.Length(container) - startOffset_ - axis_.Length(tile));
  tracker.SetAxisMode(axis_.IsVertical() ? AxisMode::Vertical : AxisMode::Horizontal);
  tracker.SetLimits({{startOffset_, startOffset_}, {last, last}});
}

}  // namespace qx
