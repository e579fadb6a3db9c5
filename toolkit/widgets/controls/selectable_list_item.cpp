#include "toolkit/widgets/controls/selectable_list_item.h"

#include "toolkit/text/text_view.h"

namespace qx {
namespace {

constexpr int kTextIndent = 10;

}  // namespace

CSelectableListItem::CSelectableListItem(CViewElement* parent)
    : CListItem(parent, parent->GetWidth()) {
  // Standing alone it has no list to indent its text.
  GetTextView()->SetLeftExtra(kTextIndent);
  SetClickHandler(MakeRef<CClickHandler>(this, CClickHandler::ActivateOwner), 0);
}

bool CSelectableListItem::OnKeyAction(KEY_ACTION action) {
  switch (action) {
    case KEY_ACTION::Tab: return false;
    case KEY_ACTION::Enter: Activate(); return true;
    default: return CWidget::OnKeyAction(action);
  }
}

void CSelectableListItem::OnSetFocus() {
  CLabel::OnSetFocus();
}

void CSelectableListItem::OnKillFocus() {
  CLabel::OnKillFocus();
}

}  // namespace qx
