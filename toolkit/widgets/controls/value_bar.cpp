#include "toolkit/widgets/controls/value_bar.h"

namespace qx {
namespace {

// The bar keeps a pixel to the track's edges.
constexpr Point kBarOrigin{1, 1};
constexpr int kInitialBarWidth = 2;
constexpr uint32_t kPercent = 100;

// Limits of 8 bits are always signed; those of 16 and 32 bits are signed only when the range says
// signed decimal.
int64_t Widen(uint64_t limit, VALUE_KIND kind, NumberFormat format) {
  const bool isSigned = format == NumberFormat::SignedDecimal;
  switch (kind) {
    case VALUE_KIND::Unsigned8:
    case VALUE_KIND::Signed8: return static_cast<int8_t>(limit);
    case VALUE_KIND::Unsigned16:
    case VALUE_KIND::Signed16:
      return isSigned ? static_cast<int16_t>(limit) : static_cast<uint16_t>(limit);
    case VALUE_KIND::Unsigned32:
    case VALUE_KIND::Signed32:
      return isSigned ? static_cast<int32_t>(limit) : static_cast<uint32_t>(limit);
    default: return static_cast<int64_t>(limit);
  }
}

}  // namespace

CValueBar::CValueBar(CViewElement* parent)
    : CWidget(parent), bar_(CViewElement::Create(GetContentElement())) {
  bar_->SetPosition(kBarOrigin);
  bar_->SetWidth(kInitialBarWidth);
  GetElement()->SetBackgroundColor(kTrackColor);
}

void CValueBar::ApplyProperties(const PropertyList& properties) {
  CWidget::ApplyProperties(properties);
  if (const auto background = properties.Get(Property::Background)) {
    bar_->SetBackgroundColor(*background);
  }
}

void CValueBar::SetValueKind(VALUE_KIND kind) {
  CWidget::SetValueKind(kind);
  const NumberRange* range = GetValueRecord<NumberRange>();
  if (!range || !IsNumericKind(kind)) return;
  minimum_ = Widen(range->minimum, kind, range->format);
  maximum_ = Widen(range->maximum, kind, range->format);
}

void CValueBar::SetValueData(WidgetValue value, uint32_t maximum) {
  CWidget::SetValueData(std::move(value), 0);
  if (!GetValueData()) return;
  bar_->SetVisible(true);
  const auto number = static_cast<uint32_t>(GetValueData().Number());
  const uint32_t scale = maximum != 0 ? maximum : kDefaultMaximum;
  const auto track = static_cast<uint32_t>(std::max(0, GetElement()->GetWidth() - 2));
  bar_->SetWidth(static_cast<int>(track * (number * kPercent / scale) / kPercent));
  bar_->SetBackgroundColor(kBarColor);
}

void CValueBar::SetState(WIDGET_STATE state) {
  CWidget::SetState(state);
  if (state == WIDGET_STATE::Grayed && Style().background.grayed != kTransparent) {
    bar_->SetBackgroundColor(Style().background.grayed);
  } else if (state == WIDGET_STATE::Normal && GetValueData()) {
    // A value shown before the bar was grayed has its colour back.
    bar_->SetBackgroundColor(kBarColor);
  }
}

void CValueBar::OnWidthChanged() {
  CWidget::OnWidthChanged();
  bar_->SetWidth(GetContentElement()->GetWidth() - 1);
}

void CValueBar::OnHeightChanged() {
  CWidget::OnHeightChanged();
  bar_->SetHeight(GetContentElement()->GetHeight() - 2);
}

}  // namespace qx
