#include "toolkit/widgets/controls/layered_image.h"

namespace qx {

CLayeredImage::CLayeredImage(CViewElement* parent)
    : CControl(parent),
      lower_(CViewElement::Create(GetContentElement())),
      upper_(CViewElement::Create(GetContentElement())) {}

void CLayeredImage::ApplyLayerProperties(const PropertyList& properties) {
  CControl::ApplyProperties(properties);
  if (!Style().image.hover.IsSet()) upper_->SetAlpha(0);
  SetBackgroundIfGiven(lower_, Style().background.normal);
}

void CLayeredImage::OnWidthChanged() {
  CControl::OnWidthChanged();
  lower_->SetWidth(GetContentElement()->GetWidth());
  upper_->SetWidth(GetContentElement()->GetWidth());
}

void CLayeredImage::OnHeightChanged() {
  CControl::OnHeightChanged();
  lower_->SetHeight(GetContentElement()->GetHeight());
  upper_->SetHeight(GetContentElement()->GetHeight());
}

}  // namespace qx
