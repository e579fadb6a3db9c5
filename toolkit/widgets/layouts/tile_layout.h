// The base of the layouts whose children the user rearranges with the pointer. Every child must be
// a box view. It follows the pointer through its own drag tracker, and changes places with a
// neighbour as soon as its leading edge passes that neighbour's middle.
#pragma once

#include <optional>

#include "toolkit/desktop/deferred_updates.h"
#include "toolkit/widgets/axis.h"
#include "toolkit/widgets/drag_tracker.h"
#include "toolkit/widgets/layouts/item_layout.h"
#include "toolkit/widgets/navigation.h"

namespace qx {

class CTileLayout : public CItemLayout {
 public:
  // Puts the tile that was dragged into its slot and links the children in their new order.
  void Drop();

  void OnChildAdded(CViewElement* container, CViewElement* child) override;
  void OnChildRemoved(CViewElement* container, CViewElement* child) override;

 protected:
  // Where each item belongs, in the order of the items.
  virtual std::vector<Point> FindSlots(const CViewElement* container) const = 0;
  virtual void ConfineDrag(CDragTracker& tracker, const CViewElement* container,
                           const CViewElement* tile) const = 0;
  // Tiles change places along this axis only.
  virtual Axis SwapAxis() const = 0;

  void PlaceItems(CViewElement* container) override;

 private:
  void OnTileMoved();
  void FollowTile(CViewElement* tile);
  bool PassNeighbour(const CViewElement* tile, Step step);
  std::optional<size_t> VisibleNeighbour(size_t index, Step step) const;

  Weak<CViewElement> container_;
  std::optional<Point> followed_;  // Where the dragged tile was last seen.
  CListenerNode tileMoved_{[this] { OnTileMoved(); }};
};

}  // namespace qx
