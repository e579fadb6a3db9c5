/*
 * Keeps the list of items by which derived layouts place a container's children, and runs a
 * placement whenever that list changes. Each run first takes in children that were never
 * announced, and a flag drops the requests that the placement itself causes.
 */
#include "toolkit/widgets/layouts/item_layout.h"

#include <climits>

#include "toolkit/desktop/desktop_host.h"

namespace qx {

LayoutSpacing ScaledSpacing(const LayoutParameters& parameters) {
  return {ScaleX(parameters.leftMargin), ScaleY(parameters.topMargin),
          ScaleX(parameters.horizontalGap), ScaleY(parameters.verticalGap)};
}

void CItemLayout::Relayout(CViewElement* container) {
  if (placing_) return;
  placing_ = true;
  AdoptUnofferedChildren(container);
  PlaceItems(container);
  placing_ = false;
}

void CItemLayout::OnChildAdded(CViewElement* container, CViewElement* child) {
  // A layout that ran while the child was being built has adopted it already.
  if (items_.empty() || items_.back() != child) items_.push_back(child);
  Relayout(container);
}

void CItemLayout::OnChildRemoved(CViewElement* container, CViewElement* child) {
  std::erase(items_, child);
  // The child must have left the container by now, or the adoption in Relayout would list it
  // again.
  Relayout(container);
}

void CItemLayout::LinkItems(CViewElement* container) {
  // Adopting first puts the unannounced children into the order that is handed over.
  AdoptUnofferedChildren(container);
  container->ReorderChildren(items_);
  Relayout(container);
}

void CItemLayout::AdoptUnofferedChildren(const CViewElement* container) {
  size_t count = 0;
  for (auto* child = container->GetFirstChild(); child; child = child->GetNextSibling()) ++count;
  // The search ends as soon as the counts match, so a complete list costs only the counting.
  for (auto* child = container->GetFirstChild(); child && items_.size() < count;
       child = child->GetNextSibling()) {
    if (std::find(items_.begin(), items_.end(), child) == items_.end()) items_.push_back(child);
  }
}

void CMeasuringLayout::Measure(std::span<CViewElement* const> items) {
  int top = INT_MAX;
  int bottom = INT_MIN;
  for (const CViewElement* item : items) {
    if (!item->IsVisible()) continue;
    top = std::min(top, item->GetY());
    bottom = std::max(bottom, item->GetY() + item->GetHeight());
  }
  measuredHeight_ = bottom > top ? bottom - top + 2 * spacing_.top : 0;
}

}  // namespace qx
