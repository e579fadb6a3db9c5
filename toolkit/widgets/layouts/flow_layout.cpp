/*
 * Finds room for each child by starting in a corner and stepping past whatever is in the way until
 * nothing overlaps. Areas already taken are gathered in one list, which begins with the excluded
 * children and grows with every placed item. The height is measured last, from the final
 * positions.
 */
#include "toolkit/widgets/layouts/flow_layout.h"

#include "toolkit/widgets/axis.h"

namespace qx {
namespace {

// A flow from the bottom right does not use the spacing for these.
constexpr int kRightMargin = 10;
constexpr int kLeftwardGap = 15;

const Rect* FirstObstacle(const Rect& candidate, std::span<const Rect> taken) {
  for (const Rect& area : taken) {
    if (area.Intersects(candidate)) return &area;
  }
  return nullptr;
}

}  // namespace

void CFlowLayout::PlaceItems(CViewElement* container) {
  // This is a copy, so reversing it leaves the order of the items themselves alone.
  std::vector<CViewElement*> order = GetItems();
  if (fromBottomRight_) std::reverse(order.begin(), order.end());

  // Excluded children are entered before any item is placed, so that even the first item avoids an
  // excluded child that comes later in the order.
  std::vector<Rect> taken;
  taken.reserve(order.size());
  for (const CViewElement* item : order) {
    if (item->IsExcludedFromLayout()) {
      taken.push_back(Rect::At(Axis::PositionOf(item), item->GetSize()));
    }
  }
  const Size room = container->GetSize();
  for (CViewElement* item : order) {
    if (item->IsExcludedFromLayout()) continue;
    taken.push_back(fromBottomRight_ ? FindPlaceFromBottomRight(item->GetSize(), room, taken)
                                     : FindPlaceFromTopLeft(item->GetSize(), room, taken));
    item->SetPosition(taken.back().Origin());
  }

  // Only the children before the first hidden one count.
  const std::vector<CViewElement*>& items = GetItems();
  Measure({items.begin(), std::find_if(items.begin(), items.end(),
                                       [](auto* item) { return !item->IsVisible(); })});
}

// A negative gap counts as none here, or the search would never get past an obstacle.
Rect CFlowLayout::FindPlaceFromTopLeft(Size item, Size room, std::span<const Rect> taken) const {
  Point place{Spacing().left, Spacing().top};
  while (const Rect* obstacle = FirstObstacle(Rect::At(place, item), taken)) {
    place.x = obstacle->right + std::max(Spacing().horizontalGap, 0);
    // With margins of 10, gaps of 5 and a room 200 wide, a third item of 80 by 30 steps from 10 to
    // 95 to 180, does not fit and goes to (10, 45). The width is tested only after an obstacle, so
    // an item wider than the room is still placed.
    if (place.x + item.width > room.width) place = NextRowBelow(*obstacle);
  }
  return Rect::At(place, item);
}

Rect CFlowLayout::FindPlaceFromBottomRight(Size item, Size room,
                                           std::span<const Rect> taken) const {
  Point place{room.width - item.width - kRightMargin, room.height - item.height};
  while (const Rect* obstacle = FirstObstacle(Rect::At(place, item), taken)) {
    // In a room 400 wide, items of width 100 stand at 290 and then at 175.
    place.x = obstacle->left - item.width - kLeftwardGap;
    if (place.x < 0) place = NextRowBelow(*obstacle);
  }
  return Rect::At(place, item);
}

Point CFlowLayout::NextRowBelow(const Rect& obstacle) const {
  return {Spacing().left, obstacle.bottom + std::max(Spacing().verticalGap, 0)};
}

}  // namespace qx
