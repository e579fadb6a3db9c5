/*
 * Sets visible items end to end along one axis; the deferred variant only marks itself pending on
 * Relayout and places them later, from its listener.
 */
#include "toolkit/widgets/layouts/linear_layout.h"

namespace qx {

void CLinearLayout::PlaceItems(CViewElement* /*container*/) {
  int position = startOffset_;
  for (CViewElement* item : GetItems()) {
    if (!item->IsVisible() || item->IsExcludedFromLayout()) continue;
    axis_.SetPosition(item, position);
    position += axis_.Length(item) + gap_;
  }
}

void CDeferredLinearLayout::Relayout(CViewElement* container) {
  if (IsPlacing()) return;
  container_ = container;
  stale_.MarkPending();
}

void CDeferredLinearLayout::PlaceItems(CViewElement* container) {
  CLinearLayout::PlaceItems(container);
  const Axis axis = GetAxis();
  int end = 0;
  for (const CViewElement* item : GetItems()) {
    // Taking the furthest end leaves out the trailing gap: lengths 10 and 20 with gap 5 give 35.
    if (item->IsVisible()) end = std::max(end, axis.Position(item) + axis.Length(item));
  }
  axis.SetLength(container, end);
}

}  // namespace qx
