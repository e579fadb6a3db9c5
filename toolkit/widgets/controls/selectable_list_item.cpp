#include "toolkit/widgets/controls/selectable_list_item.h"

namespace qx {

CSelectableListItem::CSelectableListItem(CViewElement* parent)
    : CListItem(parent, parent->GetWidth()) {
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
