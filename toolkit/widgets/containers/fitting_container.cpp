/*
 * Decides where the height of the content comes from: the layout's measurement if the element fits
 * its height, or else the element's own height. The host of the children then copies the content,
 * after new properties as after each layout run that the listener hears of.
 */
#include "toolkit/widgets/containers/fitting_container.h"

namespace qx {

CFittingContainer::CFittingContainer(CViewElement* parent, Ref<CMeasuringLayout> layout)
    : CWidget(parent),
      host_(CViewElement::Create(GetContentElement())),
      layout_(std::move(layout)) {
  host_->SetLayoutManager(layout_);
  host_->AddListener(&laidOut_, kLayoutRan);
}

CViewElement* CFittingContainer::CreateBackdrop() {
  CViewElement* backdrop = CViewElement::Create(GetContentElement());
  // The new backdrop was created after the host and would otherwise cover the children.
  host_->BringToFront();
  return backdrop;
}

void CFittingContainer::ApplyProperties(const PropertyList& properties) {
  CWidget::ApplyProperties(properties);
  layout_->SetSpacing(ScaledSpacing(Style().layout));
  layout_->Relayout(host_);
  OnHeightChanged();
}

void CFittingContainer::OnHeightChanged() {
  CViewElement* content = GetContentElement();
  if (!GetElement()->FitsHeight()) {
    CWidget::OnHeightChanged();
  } else if (content->GetHeight() != layout_->GetMeasuredHeight()) {
    content->SetHeight(layout_->GetMeasuredHeight());
  }
  if (host_->GetHeight() != content->GetHeight()) host_->SetHeight(content->GetHeight());
}

}  // namespace qx
