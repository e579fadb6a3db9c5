#include "toolkit/widgets/controls/list_item.h"

#include <utility>

#include "toolkit/text/text_view.h"

namespace qx {
namespace {

constexpr int kRightTextMargin = 10;

}  // namespace

CListItem::CListItem(CViewElement* parent, int width) : CLabel(parent) {
  CViewElement* outer = GetElement();
  outer->SetPosition({0, 0});
  outer->SetSize({width, 0});
  GetTextView()->SetWordBreak(false);
  GetTextView()->SetRightExtra(kRightTextMargin);
  Style().text.normal = kWhite;
  TextElement()->SetForegroundColor(kWhite);
  outer->SetHasContent(false);
  outer->SetAcceptsPointer(true);
  SetInputEnabled(true);
}

void CListItem::SetClickHandler(Ref<CClickHandler> handler, uint32_t argument) {
  clickHandler_ = std::move(handler);
  clickArgument_ = argument;
}

void CListItem::SetMark(PictureId plain, PictureId hot, Ref<CClickHandler> handler) {
  if (!mark_) mark_ = CViewElement::Create(GetElement());
  plainMark_ = plain;
  hotMark_ = hot;
  markHandler_ = std::move(handler);
  ShowMark();
}

void CListItem::ShowMark() {
  if (!mark_) return;
  const bool shown = HasMark() && IsHovered() && IsNormal() &&
                     Style().image.normal.Sibling(inHotZone_ ? hotMark_ : plainMark_).ShowOn(mark_);
  mark_->SetVisible(shown);
  if (!shown) return;
  mark_->SetSize(mark_->GetImageSize());
  const Size row = GetElement()->GetSize();
  mark_->SetPosition(
      {HotZone::MarkX(row.width, mark_->GetWidth()), row.height / 2 - mark_->GetHeight() / 2});
  mark_->BringToFront();
}

void CListItem::ApplyProperties(const PropertyList& properties) {
  CLabel::ApplyProperties(properties);
  TextElement()->SetFitHeight(true);
  if (const CViewElement* parent = GetElement()->GetParent()) {
    TextElement()->SetWidth(parent->GetWidth());
  }
}

void CListItem::Activate() {
  if (clickHandler_) clickHandler_->OnClick(clickArgument_);
}

void CListItem::UpdateVisualState() {
  CLabel::UpdateVisualState();
  ShowMark();
}

void CListItem::OnClick(const PointerEvent& event) {
  if (!IsNormal()) return;
  if (HasMark() && Zone().TakesClick(event)) return markHandler_->OnClick(clickArgument_);
  Activate();
}

// Called on every move over the row; the mark changes only as the pointer comes to it or leaves.
void CListItem::OnPointerEnter(const PointerEvent& event) {
  const bool inZone = HasMark() && IsNormal() && Zone().IsOnMark(event);
  if (std::exchange(inHotZone_, inZone) == inZone && IsHovered()) return;
  CLabel::OnPointerEnter(event);
  ShowMark();
}

void CListItem::OnPointerLeave(const PointerEvent& event) {
  inHotZone_ = false;
  CLabel::OnPointerLeave(event);
  ShowMark();
}

void CListItem::OnSetFocus() {
  ShowFocusLook(true);
  UpdateVisualState();
}

void CListItem::OnKillFocus() {
  ShowFocusLook(false);
  UpdateVisualState();
}

}  // namespace qx
