// A row that scrolls sideways, such as a bar of tabs. Left and right move the focus along it.
#pragma once

#include "toolkit/widgets/containers/scrolling_container.h"
#include "toolkit/widgets/layouts/linear_layout.h"

namespace qx {

class CHorizontalListContainer final : public CScrollingContainer {
 public:
  static constexpr WIDGET_CLASS_TAG kClassTag{u"CHorizontalListContainer"};

  explicit CHorizontalListContainer(CViewElement* parent);

  void ApplyProperties(const PropertyList& properties) override;
  bool OnKeyAction(KEY_ACTION action) override;
  void OnNotify(Notify code) override;

 private:
  bool StepItem(Step step);

  const Ref<CLinearLayout> layout_;
  bool activateOnMove_ = false;
  bool noWrap_ = false;
};

}  // namespace qx
