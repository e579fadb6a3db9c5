// The base of the widgets whose look follows their state, the focus and the pointer.
#pragma once

#include "toolkit/widgets/widget.h"

namespace qx {

// Each of these does what CWidget does and then calls UpdateVisualState. The pointer is ignored
// unless the state is normal.
class CControl : public CWidget {
 public:
  using CWidget::CWidget;

  void SetState(WIDGET_STATE state) override;
  void OnSetFocus() override;
  void OnKillFocus() override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;

 protected:
  // The key handling of the clock and the toggle switch: Enter activates, and the other keys
  // navigate as in CWidget.
  bool ActivateOnEnter(KEY_ACTION action);
};

}  // namespace qx
