// Tiles one after another along an axis, which is also the only way that they can be dragged. The
// container is given their length.
#pragma once

#include "toolkit/widgets/layouts/tile_layout.h"

namespace qx {

class CStackLayout final : public CTileLayout {
 public:
  void SetOrientation(Orientation orientation) { axis_ = orientation; }
  void SetStartOffset(int offset) { startOffset_ = offset; }
  void SetGap(int gap) { gap_ = gap; }

 private:
  void PlaceItems(CViewElement* container) override;
  std::vector<Point> FindSlots(const CViewElement* container) const override;
  void ConfineDrag(CDragTracker& tracker, const CViewElement* container,
                   const CViewElement* tile) const override;
  Axis SwapAxis() const override { return axis_; }

  int MeasureLength() const;

  Axis axis_ = Orientation::Horizontal;
  int startOffset_ = 0;
  int gap_ = 0;
};

}  // namespace qx
