#include "toolkit/widgets/controls/setting_row.h"

#include "toolkit/widgets/value_format.h"

namespace qx {
namespace {

// Of a row that had the focus last and has lost it to another list.
constexpr uint8_t kHighlightedTitleAlpha = 100;

}  // namespace

CSettingRow::CSettingRow(CViewElement* parent)
    : CTitledControl(parent),
      mark_(CViewElement::Create(GetContentElement())),
      clickHandler_(MakeRef<CClickHandler>(this, [](CWidget& owner, uint32_t) {
        static_cast<CSettingRow&>(owner).FireActivate(kRowShortcut);
      })) {
  mark_->SetSize({HotZone::kMarkSize, HotZone::kMarkSize});
}

void CSettingRow::ApplyProperties(const PropertyList& properties) {
  CTitledControl::ApplyProperties(properties);
  if (const auto fit = properties.Get(Property::FitHeight)) TitleElement()->SetFitHeight(*fit);
  properties.Read(Property::RowMark, plainMark_);
  properties.Read(Property::RowHotMark, hotMark_);
}

void CSettingRow::SetValueData(WidgetValue value, uint32_t size) {
  CTitledControl::SetValueData(std::move(value), size);
  const auto text = FormatValueText(GetValueData(), GetValueKind());
  if (!text) return;
  FitToLabel(*text);
  if (IsIconBesideTitle() && HasIcons()) ArrangeBesideIcon();
}

void CSettingRow::UpdateVisualState() {
  const Look look = GetTitleLook();
  ShowBackdrop(look);
  Holder()->SetAlpha(IsOnlyHighlighted() ? kHighlightedTitleAlpha : kOpaque);
  SetForegroundIfGiven(TitleElement(), Style().text[look]);
  if (IsIconBesideTitle()) {
    Style().icon[look == Look::HoverFocus ? Look::Hover : look].ShowOn(IconElement());
  }
  ShowMark();
}

void CSettingRow::ShowMark() {
  if (plainMark_ == PictureId{} || hotMark_ == PictureId{}) return;
  if (!IsHovered() || !IsNormal()) return mark_->SetDrawImage(false);
  const Size content = GetContentElement()->GetSize();
  mark_->SetPosition({HotZone::MarkX(content.width, mark_->GetWidth()),
                      content.height / 2 - mark_->GetHeight() / 2});
  Style().icon.hover.Sibling(inHotZone_ ? hotMark_ : plainMark_).ShowOn(mark_);
}

void CSettingRow::Activate() {
  const Ref keepAlive(this);
  clickHandler_->OnClick(0);
  UpdateVisualState();
}

void CSettingRow::OnClick(const PointerEvent& event) {
  if (IsNormal() && Zone().TakesClick(event)) FireActivate(kRowHotZone);
}

void CSettingRow::OnThirdButton(const PointerEvent& event) {
  if (IsNormal() && !Zone().TakesClick(event)) Activate();
}

void CSettingRow::OnPointerEnter(const PointerEvent& event) {
  if (!IsNormal()) return;
  const bool inZone = Zone().IsOnMark(event);
  if (std::exchange(inHotZone_, inZone) == inZone && IsHovered()) return;
  CWidget::OnPointerEnter(event);
  UpdateVisualState();
  CElementController::OnPointerEnter(event);
}

void CSettingRow::OnPointerLeave(const PointerEvent& event) {
  inHotZone_ = false;
  CTitledControl::OnPointerLeave(event);
  CElementController::OnPointerLeave(event);
}

void CSettingRow::OnKillFocus() {
  inHotZone_ = false;
  CTitledControl::OnKillFocus();
}

bool CSettingRow::OnKeyAction(KEY_ACTION action) {
  if (action == KEY_ACTION::Enter) return true;
  switch (GetLastKeyScanCode()) {
    case SCAN_F4: FireActivate(kRowShortcut); return true;
    case SCAN_DELETE: FireActivate(kRowHotZone); return true;
    default: return CTitledControl::OnKeyAction(action);
  }
}

}  // namespace qx
