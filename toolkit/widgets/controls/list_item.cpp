#include "toolkit/widgets/controls/list_item.h"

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

void CListItem::OnClick(const PointerEvent& /*event*/) {
  if (IsNormal()) Activate();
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
