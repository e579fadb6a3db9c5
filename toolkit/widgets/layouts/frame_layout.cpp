/*
 * Computes the wrapped row positions of the tiles and the area within which one may be dragged.
 */
#include "toolkit/widgets/layouts/frame_layout.h"

namespace qx {

std::vector<Point> CFrameLayout::FindSlots(const CViewElement* container) const {
  std::vector<Point> slots;
  Point next{spacing_.left, spacing_.top};
  int rowHeight = 0;
  for (const CViewElement* tile : GetItems()) {
    if (!tile->IsVisible()) {
      // A hidden tile keeps its position as its slot, so that slots and items share their indices.
      slots.push_back(Axis::PositionOf(tile));
      continue;
    }
    const int width = tile->GetWidth() + spacing_.horizontalGap;
    // The gap after the tile counts too, so a tile that would exactly reach the container's edge
    // wraps.
    if (next.x + width > container->GetWidth()) {
      next = {spacing_.left, next.y + std::exchange(rowHeight, 0) + spacing_.verticalGap};
    }
    slots.push_back(next);
    rowHeight = std::max(rowHeight, tile->GetHeight());
    next.x += width;
  }
  return slots;
}

void CFrameLayout::ConfineDrag(CDragTracker& tracker, const CViewElement* container,
                               const CViewElement* tile) const {
  const Point minimum{spacing_.left, spacing_.top};
  tracker.SetLimits(
      {minimum,
       {std::max(minimum.x, container->GetWidth() - minimum.x - tile->GetWidth()),
        std::max(minimum.y, container->GetHeight() - minimum.y - tile->GetHeight())}});
}

}  // namespace qx
