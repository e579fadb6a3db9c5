// The base of the widgets' layout managers. It places the container's children in the order in
// which they were added, so a child that is brought to the front keeps its place.
#pragma once

#include <vector>

#include "toolkit/elements/view_element.h"
#include "toolkit/widgets/widget_style.h"

namespace qx {

// In pixels of the screen.
struct LayoutSpacing {
  int left = 0;
  int top = 0;
  int horizontalGap = 0;
  int verticalGap = 0;
};

LayoutSpacing ScaledSpacing(const LayoutParameters& parameters);

class CItemLayout : public CLayoutManager {
 public:
  const std::vector<CViewElement*>& GetItems() const { return items_; }

  void Relayout(CViewElement* container) override;
  void OnChildAdded(CViewElement* container, CViewElement* child) override;
  void OnChildRemoved(CViewElement* container, CViewElement* child) override;
  void LinkItems(CViewElement* container) override;

 protected:
  // Moving an item asks for another layout; those requests are ignored while this runs.
  virtual void PlaceItems(CViewElement* container) = 0;

  bool IsPlacing() const { return placing_; }
  void SwapItems(size_t first, size_t second) { std::swap(items_[first], items_[second]); }

 private:
  void AdoptUnofferedChildren(const CViewElement* container);

  std::vector<CViewElement*> items_;
  bool placing_ = false;
};

// A layout in rows that knows how high its container should be.
class CMeasuringLayout : public CItemLayout {
 public:
  void SetSpacing(const LayoutSpacing& spacing) { spacing_ = spacing; }
  int GetMeasuredHeight() const { return measuredHeight_; }

 protected:
  const LayoutSpacing& Spacing() const { return spacing_; }

  // The items' extent from top to bottom and, unless that is zero, twice the top margin.
  void Measure(std::span<CViewElement* const> items);

 private:
  LayoutSpacing spacing_;
  int measuredHeight_ = 0;
};

}  // namespace qx
