#include "toolkit/widgets/controls/divider_line.h"

namespace qx {

CDividerLine::CDividerLine(CViewElement* parent)
    : CWidget(parent), bar_(CreateController<CShape>(GetContentElement(), ShapeStyle::Bar)) {}

// The widgets' default text colour is no colour of the divider's own, so the divider keeps what it
// was given itself.
void CDividerLine::ApplyProperties(const PropertyList& properties) {
  CWidget::ApplyProperties(properties);
  properties.Read(Property::TextColor, textColor_);
  properties.Read(Property::LineColor, lineColor_);
  const Color color = lineColor_ != kTransparent ? lineColor_ : textColor_;
  bar_->GetElement()->SetForegroundColor(color != kTransparent ? color : kWhite);
}

void CDividerLine::OnXChanged() {
  bar_->GetElement()->SetX(0);
}

// The bar stays in the middle whichever of the widget's y and height is set last.
void CDividerLine::OnYChanged() {
  CentreBar();
}

void CDividerLine::OnWidthChanged() {
  CWidget::OnWidthChanged();
  bar_->GetElement()->SetWidth(GetContentElement()->GetWidth());
}

void CDividerLine::OnHeightChanged() {
  CWidget::OnHeightChanged();
  bar_->GetElement()->SetHeight(kThickness);
  CentreBar();
}

void CDividerLine::CentreBar() {
  bar_->GetElement()->SetY(GetContentElement()->GetHeight() / 2);
}

}  // namespace qx
