#include "toolkit/widgets/control.h"

namespace qx {

void CControl::SetState(WIDGET_STATE state) {
  CWidget::SetState(state);
  if (state != WIDGET_STATE::Hidden) UpdateVisualState();
}

void CControl::OnSetFocus() {
  CWidget::OnSetFocus();
  UpdateVisualState();
}

void CControl::OnKillFocus() {
  CWidget::OnKillFocus();
  UpdateVisualState();
}

void CControl::OnPointerEnter(const PointerEvent& event) {
  if (!IsNormal() || IsHovered()) return;
  CWidget::OnPointerEnter(event);
  UpdateVisualState();
}

void CControl::OnPointerLeave(const PointerEvent& event) {
  // One that was grayed under the pointer must not stay hovered.
  if (!IsNormal() && !IsHovered()) return;
  CWidget::OnPointerLeave(event);
  UpdateVisualState();
}

bool CControl::ActivateOnEnter(KEY_ACTION action) {
  if (action != KEY_ACTION::Enter) return CWidget::OnKeyAction(action);
  const Ref keepAlive(this);
  Activate();
  return true;
}

}  // namespace qx
