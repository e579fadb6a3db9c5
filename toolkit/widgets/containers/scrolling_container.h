// The base of the containers whose children lie in a line on an element that scrolls behind the
// content element.
#pragma once

#include "toolkit/widgets/axis.h"
#include "toolkit/widgets/navigation.h"
#include "toolkit/widgets/scroll_view.h"

namespace qx {

class CScrollingContainer : public CWidget {
 public:
  CViewElement* GetChildHost() const final { return list_; }
  void ApplyProperties(const PropertyList& properties) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  CScrollingContainer(CViewElement* parent, Orientation orientation, AxisMode dragging);

  CViewElement* List() const { return list_; }
  CViewElement* Viewport() const { return GetContentElement(); }
  Orientation GetOrientation() const { return orientation_; }
  void SetOrientation(Orientation orientation) { orientation_ = orientation; }

  // Gives the scroll view the viewport's size and the list its breadth. The layout sees to the
  // list's length.
  void FollowViewport();

  // Finishes pending layouts and scrolls and stops a glide, so that positions can be trusted.
  void Settle();

  // Scrolls to the item, when it is in the list and out of view, and gives it the focus.
  bool RevealAndFocus(CViewElement* item);

  // These go by the whole focus list.
  bool FocusFirstEnabled();
  bool FocusLastEnabled();

  int ScrollMargin() const { return Axis(orientation_).Scale(Style().layout.gap); }

 private:
  const CViewElement* PartToReveal(const CViewElement* item) const;

  CScrollView* const scrollView_;
  CViewElement* const list_;
  Orientation orientation_;
};

}  // namespace qx
