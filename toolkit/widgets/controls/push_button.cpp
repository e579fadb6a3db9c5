#include "toolkit/widgets/controls/push_button.h"

#include <algorithm>

#include "toolkit/text/text_view.h"
#include "toolkit/widgets/value_format.h"

namespace qx {
namespace {

// Between the holder's edge and the title of a button that grows with its title.
constexpr int kFittedTitleRoom = 4;
// Between the holder's edge and a title that stops short of it: the holder's border and some air.
constexpr int kStoppedTitleRoom = 6;
// Of a title beside an icon whose holder does not fit the title.
constexpr int kSpaceBesideIcon = 5;

}  // namespace

CPushButton::CPushButton(CViewElement* parent)
    : CTitledControl(parent),
      clickHandler_(MakeRef<CClickHandler>(
          this, [](CWidget& owner, uint32_t) { static_cast<CPushButton&>(owner).FireClick(); })),
      holderAlpha_(Holder()->GetAlpha()) {
  GetTitleView()->SetVerticalAlignment(Alignment::Centre);
}

void CPushButton::ApplyProperties(const PropertyList& properties) {
  CTitledControl::ApplyProperties(properties);
  CViewElement* title = TitleElement();
  if (properties.Get(Property::FitHeight).value_or(false)) {
    title->SetFitBoth(false);
    Holder()->SetFitHeight(true);
  }
  if (properties.Get(Property::WrapTitle).value_or(false)) {
    title->SetFitBoth(false);
    title->SetFitHeight(true);
  }
  properties.Read(Property::ActivateOnFocus, activateOnFocus_);
  properties.Read(Property::ReportWhileDisabled, reportWhileDisabled_);
  properties.Read(Property::ReportHover, reportHover_);
  holderAlpha_ = Holder()->GetAlpha();
}

void CPushButton::SetValueData(WidgetValue value, uint32_t size) {
  CTitledControl::SetValueData(std::move(value), size);
  if (!GetValueData()) return;
  if (const auto text = FormatValueText(GetValueData(), GetValueKind())) LayOutTitle(*text);
}

void CPushButton::LayOutTitle(std::u16string_view text) {
  switch (GetIconPlace()) {
    case IconPlace::Left:
    case IconPlace::Right: return LayOutBesideIcon(text);
    case IconPlace::Above: return LayOutBelowIcon(text);
    default: return LayOutTitleOnly(text);
  }
}

void CPushButton::LayOutBesideIcon(std::u16string_view text) {
  CViewElement* title = TitleElement();
  CViewElement* outer = GetElement();
  const int iconWidth = IconElement()->GetWidth();
  if (Holder()->FitsBoth()) {
    title->SetWidth(GetTitleWidth());
    GetTitleView()->SetText(text);
    outer->SetWidth(HasIcons() ? iconWidth + title->GetWidth() + kSpaceAroundIcon
                               : title->GetWidth());
  } else {
    const int width = outer->GetWidth() - iconWidth - kSpaceBesideIcon;
    Holder()->SetWidth(width);
    title->SetWidth(width);
    GetTitleView()->SetText(text);
    KeepTitleInHolder();
    if (!HasIcons()) outer->SetWidth(title->GetWidth());
  }
  if (HasIcons()) ArrangeBesideIcon();
}

void CPushButton::LayOutBelowIcon(std::u16string_view text) {
  CViewElement* title = TitleElement();
  title->SetWidth(GetTitleWidth());
  GetTitleView()->SetText(text);
  if (!HasIcons()) return;

  CViewElement* icon = IconElement();
  const int width = GetTitleWidth();
  // A button that is taller than its icon and title has them in its middle.
  const int content = icon->GetHeight() + title->GetHeight();
  const int height = std::max(GetElement()->GetHeight(), content);
  const int top = (height - content) / 2;
  GetElement()->SetSize({width, height});
  icon->SetPosition({width / 2 - icon->GetWidth() / 2, top});
  Holder()->SetPosition({0, top + icon->GetHeight()});
  Holder()->SetSize({width, title->GetHeight()});
  title->SetPosition({width / 2 - title->GetWidth() / 2, 0});
}

void CPushButton::LayOutTitleOnly(std::u16string_view text) {
  CViewElement* title = TitleElement();
  CViewElement* outer = GetElement();
  if (!Holder()->FitsBoth()) {
    GetTitleView()->SetText(text);
    KeepTitleInHolder();
    if (outer->FitsHeight() && title->GetHeight() > outer->GetHeight()) {
      const int height = title->GetHeight() + kFittedTitleRoom;
      Holder()->SetHeight(height);
      outer->SetHeight(height);
    }
    return;
  }
  title->SetWidth(GetTitleWidth());
  GetTitleView()->SetText(text);
  Holder()->SetWidth(title->GetWidth());
  outer->SetWidth(title->GetWidth());
}

void CPushButton::KeepTitleInHolder() {
  CViewElement* title = TitleElement();
  const int room =
      Holder()->GetWidth() - std::max(title->GetX(), kStoppedTitleRoom) - kStoppedTitleRoom;
  const bool grows = title->FitsBoth() || title->FitsWidth();
  if (!grows || room <= 0 || title->GetWidth() <= room) return;
  title->SetWidth(room);
  // A smaller text keeps the place in the holder that the title had.
  if (title->GetHorizontalAlignment() == Alignment::Centre) {
    GetTitleView()->SetHorizontalAlignment(Alignment::Centre);
  }
}

void CPushButton::UpdateVisualState() {
  CTitledControl::UpdateVisualState();
  const Look look = GetTitleLook();
  ShowBackdrop(look);
  const bool onlyHighlighted = IsOnlyHighlighted();
  if (!onlyHighlighted) Holder()->SetAlpha(holderAlpha_);
  // The pointer over a marked button, such as the tab in front, leaves its title marked.
  const bool marked = onlyHighlighted || (IsHighlighted() && look == Look::Hover &&
                                          Style().highlightedText != kTransparent);
  SetForegroundIfGiven(TitleElement(), marked ? Style().highlightedText : Style().text[look]);
  if (GetIconPlace() != IconPlace::None) Style().icon[look].ShowOn(IconElement());
}

void CPushButton::Activate() {
  const Ref keepAlive(this);
  clickHandler_->OnClick(0);
  UpdateVisualState();
}

void CPushButton::FireClick() {
  if (reportHover_) ReportIfAble(WIDGET_EVENT::PointerLeft, 1);
  if (HasCallback() && IsBound() && (IsInputEnabled() || reportWhileDisabled_)) {
    Report(WIDGET_EVENT::Activate);
  }
}

void CPushButton::ReportIfAble(WIDGET_EVENT event, uint32_t value) {
  if (CanReport()) Report(event, value);
}

void CPushButton::OnClick(const PointerEvent& /*event*/) {
  if (IsNormal() && !activateOnFocus_) Activate();
}

bool CPushButton::OnKeyAction(KEY_ACTION action) {
  if (action != KEY_ACTION::Enter) return CTitledControl::OnKeyAction(action);
  Activate();
  return true;
}

void CPushButton::OnSetFocus() {
  const Ref keepAlive(this);
  CWidget::OnSetFocus();
  if (activateOnFocus_) {
    if (IsNormal()) Activate();
  } else {
    ReportIfAble(WIDGET_EVENT::FocusGained, 1);
  }
  UpdateVisualState();
}

void CPushButton::OnKillFocus() {
  const Ref keepAlive(this);
  CWidget::OnKillFocus();
  ForgetHover();
  if (reportHover_) ReportIfAble(WIDGET_EVENT::PointerLeft, 1);
  ReportIfAble(WIDGET_EVENT::FocusLost, 0);
  UpdateVisualState();
}

void CPushButton::OnPointerEnter(const PointerEvent& event) {
  if (!IsNormal() || IsHovered()) return;
  CWidget::OnPointerEnter(event);
  UpdateVisualState();
  CElementController::OnPointerEnter(event);
  if (reportHover_) ReportIfAble(WIDGET_EVENT::PointerEntered, 0);
}

void CPushButton::OnPointerLeave(const PointerEvent& event) {
  if (!IsNormal() && !IsHovered()) return;
  CWidget::OnPointerLeave(event);
  UpdateVisualState();
  CElementController::OnPointerLeave(event);
  if (reportHover_) ReportIfAble(WIDGET_EVENT::PointerLeft, 1);
}

}  // namespace qx
