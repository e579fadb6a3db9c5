// The top-level setup page. Left and right step through its row of tabs wherever the focus is, and
// it reports which setting has the focus.
#pragma once

#include "toolkit/widgets/containers/page_container.h"

namespace qx {

class CTelvSetupPageContainer final : public CPageContainer {
 public:
  static constexpr WIDGET_CLASS_TAG kClassTag{u"CTelvSetupPageContainer"};

  explicit CTelvSetupPageContainer(CViewElement* parent);

  bool OnKeyAction(KEY_ACTION /*action*/) override { return false; }
  void OnNotify(Notify code) override;

 private:
  void StepTabs(KEY_ACTION action);
  void ReportFocusedItem();

  bool steppingTabs_ = false;
};

}  // namespace qx
