#include "toolkit/widgets/titled_control.h"

#include "toolkit/desktop/desktop_host.h"
#include "toolkit/text/text_view.h"

namespace qx {
namespace {

// The first of title and icon starts at kLeadingSpace, the second at the first's width plus
// kSecondOffset.
constexpr int kLeadingSpace = 2;
constexpr int kSecondOffset = 5;

constexpr uint8_t kHighlightAlpha = 0x14;

void CentreVertically(CViewElement* element, int height) {
  element->SetY(height / 2 - element->GetHeight() / 2);
}

}  // namespace

CTitledControl::CTitledControl(CViewElement* parent)
    : CControl(parent),
      icon_(CViewElement::Create(GetContentElement())),
      holder_(CViewElement::Create(GetContentElement())),
      title_(CreateController<CTextView>(holder_)) {
  title_->SetTextSize(ScaleY(kDefaultTextSize));
  TitleElement()->SetForegroundColor(kDefaultTextColor);
  TitleElement()->SetFitBoth(true);
  TitleElement()->SetFitHeight(true);
  SetInputEnabled(true);
}

CViewElement* CTitledControl::TitleElement() const {
  return title_->GetElement();
}

void CTitledControl::ApplyProperties(const PropertyList& properties) {
  CControl::ApplyProperties(properties);
  for (const PROPERTY_RECORD& record : properties) ApplyToTitle(record);
  properties.Read(Property::IconPosition, iconPlace_);
  properties.Read(Property::TitleBackground, titleBackground_);
  properties.Read(Property::FocusTitleBackground, focusTitleBackground_);

  Style().ApplyFontTo(title_);
  Color& background = Style().background.normal;
  if (background == kTransparent) background = GetElement()->GetBackgroundColor();
  if (titleBackground_ == kTransparent) titleBackground_ = TitleElement()->GetBackgroundColor();
  TitleElement()->SetHeight(GetElement()->GetHeight());
  TitleElement()->SetWidth(GetElement()->GetWidth() - TitleElement()->GetX());
}

void CTitledControl::ApplyToTitle(const PROPERTY_RECORD& record) {
  using namespace Property;
  CViewElement* title = TitleElement();
  switch (record.Id()) {
    case TextAlignment: return title->SetHorizontalAlignment(record.As(TextAlignment));
    case VerticalTextAlignment:
      return title->SetVerticalAlignment(record.As(VerticalTextAlignment));
    case FitBoth: return title->SetFitBoth(record.As(FitBoth));
    case TextX: return title->SetX(record.As(TextX));
    case FitTitle: return holder_->SetFitBoth(record.As(FitTitle));
    case IconSize: return icon_->SetSize({record.As(IconSize), record.As(IconSize)});
    case TitleWidth:
      titleWidth_ = record.As(TitleWidth);
      return GetElement()->SetWidth(titleWidth_);
    default: return;
  }
}

void CTitledControl::FitToLabel(std::u16string_view text) {
  if (!holder_->FitsBoth()) return title_->SetText(text);

  TitleElement()->SetWidth(titleWidth_);
  title_->SetText(text);
  const int width = TitleElement()->GetWidth();
  if (IsIconBesideTitle() && HasIcons()) {
    GetElement()->SetWidth(width + icon_->GetWidth() + kSpaceAroundIcon);
    ArrangeBesideIcon();
  } else {
    holder_->SetWidth(width);
    GetElement()->SetWidth(width);
  }
}

void CTitledControl::ArrangeBesideIcon() {
  holder_->SetWidth(TitleElement()->GetWidth());
  CViewElement* first = iconPlace_ == IconPlace::Left ? icon_ : holder_;
  CViewElement* second = iconPlace_ == IconPlace::Left ? holder_ : icon_;
  first->SetX(kLeadingSpace);
  second->SetX(first->GetWidth() + kSecondOffset);

  const int height = GetElement()->GetHeight();
  CentreVertically(TitleElement(), height);
  if (icon_->GetHeight() < height) CentreVertically(icon_, height);
}

bool CTitledControl::HasIcons() const {
  const PerLook<WidgetPicture>& icon = Style().icon;
  return icon.normal.IsSet() || icon.focus.IsSet() || icon.grayed.IsSet() || icon.hover.IsSet() ||
         icon.hoverFocus.IsSet();
}

bool CTitledControl::IsIconBesideTitle() const {
  return iconPlace_ == IconPlace::Left || iconPlace_ == IconPlace::Right;
}

void CTitledControl::OnWidthChanged() {
  CControl::OnWidthChanged();
  holder_->SetWidth(GetContentElement()->GetWidth());
}

void CTitledControl::OnHeightChanged() {
  CControl::OnHeightChanged();
  holder_->SetHeight(GetContentElement()->GetHeight());
}

void CTitledControl::RefreshElementFlag() {
  CControl::RefreshElementFlag();
  UpdateVisualState();
}

Look CTitledControl::GetTitleLook() const {
  if (HasGrayedLook()) return Look::Grayed;
  const Look look = GetLook();
  return look == Look::Normal && IsHighlighted() ? Look::Focus : look;
}

void CTitledControl::ShowBackdrop(Look look) {
  if (!Style().image[look].ShowOn(holder_)) {
    Color background = Style().background[look];
    if (look == Look::Normal) {
      holder_->SetDrawImage(false);
      GetElement()->SetBackgroundColor(background);
    } else if (background != kTransparent) {
      if (IsOnlyHighlighted()) background = WithAlpha(background, kHighlightAlpha);
      GetElement()->SetBackgroundColor(background);
    }
  }

  if (look == Look::Focus || look == Look::HoverFocus) {
    SetBackgroundIfGiven(TitleElement(), focusTitleBackground_);
  } else if (look != Look::Grayed) {
    TitleElement()->SetBackgroundColor(titleBackground_);
  }
}

}  // namespace qx
