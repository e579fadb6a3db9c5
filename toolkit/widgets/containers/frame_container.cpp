/*
 * Turns the places of the tiles into a focus order once a drag ends, so that the keys follow the
 * arrangement the user has made. The arrows, Home and End ask the shared focus list instead of
 * looking among the tiles. The host of the tiles takes its size from the content element after the
 * base class has set that.
 */
#include "toolkit/widgets/containers/frame_container.h"

#include "toolkit/desktop/focus_list.h"

namespace qx {

CFrameContainer::CFrameContainer(CViewElement* parent)
    : CWidget(parent), tiles_(CViewElement::Create(GetContentElement())) {
  tiles_->SetLayoutManager(layout_);
}

void CFrameContainer::ApplyProperties(const PropertyList& properties) {
  CWidget::ApplyProperties(properties);
  layout_->SetSpacing(ScaledSpacing(Style().layout));
  layout_->Relayout(tiles_);
}

void CFrameContainer::OnLeftUp(const PointerEvent& /*event*/) {
  layout_->Drop();

  // From left to right, and from top to bottom within a column.
  std::vector<CViewElement*> order = layout_->GetItems();
  // The vector is a copy, so leaving hidden tiles out here does not remove them from the layout.
  std::erase_if(order, [](const CViewElement* tile) { return !tile->IsVisible(); });
  std::sort(order.begin(), order.end(), [](const CViewElement* a, const CViewElement* b) {
    // Tiles at (50, 0), (0, 100) and (0, 0) come out as (0, 0), (0, 100), (50, 0).
    return std::pair(a->GetX(), a->GetY()) < std::pair(b->GetX(), b->GetY());
  });
  ReorderFocusItems(order);
}

bool CFrameContainer::OnKeyAction(KEY_ACTION action) {
  CFocusList& list = CFocusList::GetInstance();
  if (const auto step = StepOfArrow(action)) {
    return MoveFocusTo(list.Query(step == Step::Forward ? FocusQuery::Next : FocusQuery::Previous));
  }
  if (action == KEY_ACTION::End) return MoveFocusTo(list.Query(FocusQuery::LastEnabled));
  if (action != KEY_ACTION::Home) return false;
  list.FocusFirst();
  return true;
}

void CFrameContainer::OnWidthChanged() {
  CWidget::OnWidthChanged();
  tiles_->SetWidth(GetContentElement()->GetWidth());
}

void CFrameContainer::OnHeightChanged() {
  CWidget::OnHeightChanged();
  tiles_->SetHeight(GetContentElement()->GetHeight());
}

}  // namespace qx
