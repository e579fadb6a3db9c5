#include "toolkit/widgets/containers/scrolling_container.h"

#include "toolkit/desktop/focus_list.h"

namespace qx {

CScrollingContainer::CScrollingContainer(CViewElement* parent, Orientation orientation,
                                         AxisMode dragging)
    : CWidget(parent),
      scrollView_(CreateController<CScrollView>(GetContentElement(), dragging)),
      list_(CViewElement::Create(scrollView_->GetElement())),
      orientation_(orientation) {
  scrollView_->SetContent(list_);
}

void CScrollingContainer::ApplyProperties(const PropertyList& properties) {
  CWidget::ApplyProperties(properties);
  if (const auto thumb = properties.Get(Property::ScrollThumbColor)) {
    scrollView_->SetThumbColor(*thumb);
  }
}

void CScrollingContainer::OnWidthChanged() {
  CWidget::OnWidthChanged();
  FollowViewport();
}

void CScrollingContainer::OnHeightChanged() {
  CWidget::OnHeightChanged();
  FollowViewport();
}

void CScrollingContainer::FollowViewport() {
  const Axis across = Axis(orientation_).Across();
  across.SetLength(list_, across.Length(Viewport()));
  scrollView_->GetElement()->SetSize(Viewport()->GetSize());
}

void CScrollingContainer::Settle() {
  scrollView_->StopGlide();
  FinishScroll();
  CDeferredUpdateList::GetInstance().Run();
}

bool CScrollingContainer::RevealAndFocus(CViewElement* item) {
  if (IsDescendant(item, list_)) {
    Settle();
    Reveal(list_, PartToReveal(item), ScrollMargin(), orientation_);
  }
  return MoveFocusTo(item);
}

// The whole row around the item, unless the viewport is too short for it.
const CViewElement* CScrollingContainer::PartToReveal(const CViewElement* item) const {
  const CViewElement* row = item;
  while (row->GetParent() != list_) row = row->GetParent();
  const Axis axis = orientation_;
  return axis.Length(row) + ScrollMargin() <= axis.Length(Viewport()) ? row : item;
}

bool CScrollingContainer::FocusFirstEnabled() {
  if (!MoveFocusTo(QueryFocus(FocusQuery::FirstEnabled))) return false;
  Settle();
  const CViewElement* first = list_->GetFirstChild();
  if (first && EdgeCrossed(first, Viewport(), orientation_) == ScrollEdge::Start) {
    Reveal(list_, first, ScrollMargin(), orientation_);
  }
  return true;
}

bool CScrollingContainer::FocusLastEnabled() {
  return RevealAndFocus(QueryFocus(FocusQuery::LastEnabled));
}

}  // namespace qx
