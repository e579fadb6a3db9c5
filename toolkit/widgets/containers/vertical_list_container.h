// The scrolling column of a settings list. It moves the focus between its rows, keeps that row in
// view, and remembers it while the focus is elsewhere. The rows take their places when the deferred
// updates run. With the edge policy WrapWhenTopLevel (property Edges), up and down at either end
// of a list that has nothing more to show there are passed on to its container, which may move the
// focus beyond the list, as to a popup's buttons.
#pragma once

#include "toolkit/widgets/containers/scrolling_container.h"
#include "toolkit/widgets/layouts/linear_layout.h"

namespace qx {

class CVerticalListContainer final : public CScrollingContainer {
 public:
  static constexpr WIDGET_CLASS_TAG kClassTag{u"CVerticalListContainer"};

  explicit CVerticalListContainer(CViewElement* parent);

  // Scrolls at once, when the top `height` pixels of the element are not all in view.
  void ShowTopOf(const CViewElement* element, int height, int margin = 0);

  // How far the rows reach beyond the viewport on that side; negative when they stop short of it.
  int HiddenLength(Step side);

  CViewElement* VisibleRowAtEnd(Step side) const;

  void ApplyProperties(const PropertyList& properties) override;
  bool OnKeyAction(KEY_ACTION action) override;
  void OnNotify(Notify code) override;

 private:
  // False when the step leaves the list.
  bool StepRow(Step step);
  void StepPage(Step step);
  int PageLength(Step step) const;
  void FocusFirstRowInView();
  // Returns the focusable element that is nearest to that end.
  CViewElement* ScrollToEnd(Step side);

  const Ref<CLinearLayout> layout_;
  bool leavesAtEnds_ = false;
};

}  // namespace qx
