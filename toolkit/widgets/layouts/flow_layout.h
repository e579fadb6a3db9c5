// Places the children in rows that wrap at the container's width. A child that is excluded from
// layout stays where it is, and the others flow around it. Hidden children keep their room.
#pragma once

#include "toolkit/widgets/layouts/item_layout.h"

namespace qx {

class CFlowLayout final : public CMeasuringLayout {
 public:
  // The last child goes to the bottom right corner, and each earlier one to the left of it.
  void SetFromBottomRight(bool on) { fromBottomRight_ = on; }

 private:
  void PlaceItems(CViewElement* container) override;

  Rect FindPlaceFromTopLeft(Size item, Size room, std::span<const Rect> taken) const;
  Rect FindPlaceFromBottomRight(Size item, Size room, std::span<const Rect> taken) const;
  Point NextRowBelow(const Rect& obstacle) const;

  bool fromBottomRight_ = false;
};

}  // namespace qx
