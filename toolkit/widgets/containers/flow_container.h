// A container whose children flow in rows, such as the prompt and the value of one setting. It
// lights up while one of them has the focus or the pointer, and reports FocusWithin.
#pragma once

#include "toolkit/widgets/containers/fitting_container.h"
#include "toolkit/widgets/navigation.h"

namespace qx {

class CFlowContainer final : public CFittingContainer {
 public:
  explicit CFlowContainer(CViewElement* parent);

  void ApplyProperties(const PropertyList& properties) override;
  // Shows the focus picture, or else colours the band behind the children.
  void UpdateVisualState() override;
  bool OnKeyAction(KEY_ACTION /*action*/) override { return false; }
  void OnNotify(Notify code) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void CycleOrPassUp(bool cycles, Notify code, Step step);

  CViewElement* const band_;
  FlowMode mode_ = FlowMode::Plain;
  bool hoverWithin_ = false;
  bool focusWithin_ = false;
};

}  // namespace qx
