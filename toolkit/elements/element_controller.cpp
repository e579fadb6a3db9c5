#include "toolkit/elements/element_controller.h"

namespace qx {

CElementController::CElementController(CViewElement* parent)
    : element_(CViewElement::Create(parent)) {
  element_->owner_ = this;
}

void CElementController::OnLeftDown(const PointerEvent& event) {
  Bubble(&CViewElement::OnLeftDown, event);
}

void CElementController::OnLeftUp(const PointerEvent& event) {
  Bubble(&CViewElement::OnLeftUp, event);
}

void CElementController::OnOtherReleased(const PointerEvent& event) {
  Bubble(&CViewElement::OnOtherReleased, event);
}

void CElementController::OnClick(const PointerEvent& event) {
  Bubble(&CViewElement::OnClick, event);
}

void CElementController::OnThirdButton(const PointerEvent& event) {
  Bubble(&CViewElement::OnThirdButton, event);
}

void CElementController::OnPointerEnter(const PointerEvent& event) {
  Bubble(&CViewElement::OnPointerEnter, event);
}

void CElementController::OnPointerLeave(const PointerEvent& event) {
  Bubble(&CViewElement::OnPointerLeave, event);
}

void CElementController::Bubble(void (CViewElement::*operation)(const PointerEvent&),
                                const PointerEvent& event) {
  if (CViewElement* parent = element_->GetParent()) (parent->*operation)(event);
}

}  // namespace qx
