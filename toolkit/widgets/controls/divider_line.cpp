#include "toolkit/widgets/controls/divider_line.h"

namespace qx {

CDividerLine::CDividerLine(CViewElement* parent)
    : CWidget(parent), bar_(CreateController<CShape>(GetContentElement(), ShapeStyle::Bar)) {}

void CDividerLine::ApplyProperties(const PropertyList& properties) {
  CWidget::ApplyProperties(properties);
  const Color color = Style().text.normal;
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
