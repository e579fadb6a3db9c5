// Tiles in rows that wrap at the container's width. A tile is rearranged within its row.
#pragma once

#include "toolkit/widgets/layouts/tile_layout.h"

namespace qx {

class CFrameLayout final : public CTileLayout {
 public:
  void SetSpacing(const LayoutSpacing& spacing) { spacing_ = spacing; }

 private:
  std::vector<Point> FindSlots(const CViewElement* container) const override;
  void ConfineDrag(CDragTracker& tracker, const CViewElement* container,
                   const CViewElement* tile) const override;
  Axis SwapAxis() const override { return Orientation::Horizontal; }

  LayoutSpacing spacing_;
};

}  // namespace qx
