#include "toolkit/widgets/controls/label.h"

#include "toolkit/desktop/desktop_host.h"
#include "toolkit/text/text_view.h"
#include "toolkit/widgets/value_format.h"

namespace qx {
namespace {

constexpr int kDefaultTextWidth = 300;

}  // namespace

CLabel::CLabel(CViewElement* parent)
    : CControl(parent), text_(CreateController<CTextView>(GetContentElement())) {
  text_->SetTextSize(ScaleY(kDefaultTextSize));
  text_->SetVerticalAlignment(Alignment::Start);
  CViewElement* text = TextElement();
  text->SetFitHeight(true);
  text->SetWidth(kDefaultTextWidth);
  text->SetForegroundColor(kDefaultTextColor);
}

CViewElement* CLabel::TextElement() const {
  return text_->GetElement();
}

CViewElement* CLabel::GetChildHost() const {
  return TextElement();
}

const std::u16string& CLabel::GetText() const {
  return text_->GetText();
}

void CLabel::ApplyProperties(const PropertyList& properties) {
  CControl::ApplyProperties(properties);
  if (const auto alignment = properties.Get(Property::TextAlignment)) {
    text_->SetHorizontalAlignment(*alignment);
  }
  if (const auto alignment = properties.Get(Property::VerticalTextAlignment)) {
    text_->SetVerticalAlignment(*alignment);
  }
  properties.Read(Property::MinimumHeight, minimumHeight_);
  Style().ApplyFontTo(text_);

  Color& background = Style().background.normal;
  if (background != kTransparent) {
    TextElement()->SetBackgroundColor(background);
  } else {
    background = GetElement()->GetBackgroundColor();
  }
  CViewElement* text = TextElement();
  text->SetFitHeight(GetElement()->FitsHeight());
  text->SetFitWidth(GetElement()->FitsWidth());
  if (!text->FitsHeight()) minimumHeight_ = GetElement()->GetHeight();
}

void CLabel::SetValueData(WidgetValue value, uint32_t size) {
  CControl::SetValueData(std::move(value), size);
  ShowText(FormatValueText(GetValueData(), GetValueKind()).value_or(u""));
}

void CLabel::ShowText(std::u16string_view text) {
  CViewElement* outer = GetElement();
  CViewElement* view = TextElement();
  if (!text.empty() && minimumHeight_ != 0) {
    if (!view->FitsHeight()) view->SetHeight(minimumHeight_);
    outer->SetHeight(minimumHeight_);
  }
  // An empty value must not leave the old text on show.
  text_->SetText(text);

  if (view->FitsHeight()) {
    const int fitted = view->GetHeight() + 2 * GetInsetY();
    outer->SetHeight(text.empty() ? 0 : std::max(fitted, minimumHeight_));
  }
  if (view->FitsWidth()) outer->SetWidth(text.empty() ? 0 : view->GetWidth() + 2 * GetInsetX());
}

void CLabel::SetState(WIDGET_STATE state) {
  TextElement()->SetVisible(state != WIDGET_STATE::Hidden);
  CControl::SetState(state);
}

void CLabel::UpdateVisualState() {
  const Look look = GetLook();
  const Color text = Style().text[look];
  if (text != kTransparent) TextElement()->SetForegroundColor(text);
  const Color background = Style().background[look];
  if (look == Look::Normal || background != kTransparent) {
    GetElement()->SetBackgroundColor(background);
  }
}

void CLabel::OnClick(const PointerEvent& /*event*/) {
  if (!IsNormal()) return;
  UpdateVisualState();
  Report(WIDGET_EVENT::Clicked);
}

void CLabel::OnWidthChanged() {
  CControl::OnWidthChanged();
  if (!TextElement()->FitsWidth()) TextElement()->SetWidth(GetContentElement()->GetWidth());
}

void CLabel::OnHeightChanged() {
  CControl::OnHeightChanged();
  if (!TextElement()->FitsHeight()) TextElement()->SetHeight(GetContentElement()->GetHeight());
}

}  // namespace qx
