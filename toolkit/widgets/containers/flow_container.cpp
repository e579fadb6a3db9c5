/*
 * Gathers the codes that come up from the children into two flags, one for the focus and one for
 * the pointer, and shows them as a picture or as a coloured band. The flow mode decides whether
 * the arrows and Tab cycle among the children or go on to the parent. The host and the band take
 * their sizes from the content element, so the base class has to size that first.
 */
#include "toolkit/widgets/containers/flow_container.h"

#include "toolkit/widgets/layouts/flow_layout.h"

namespace qx {
namespace {

// The band keeps this far from the top and the bottom of the content element.
constexpr int kBandInset = 3;

}  // namespace

CFlowContainer::CFlowContainer(CViewElement* parent)
    : CFittingContainer(parent, MakeRef<CFlowLayout>()), band_(CreateBackdrop()) {
  GetContentElement()->SetClipChildren(false);
  band_->SetY(kBandInset);
}

void CFlowContainer::ApplyProperties(const PropertyList& properties) {
  properties.Read(Property::Flow, mode_);
  // The cast holds because the constructor hands the base a CFlowLayout and the base never
  // replaces it. The direction is set first, as the base call below runs the layout.
  static_cast<CFlowLayout&>(Layout()).SetFromBottomRight(mode_ == FlowMode::FromBottomRight);
  CFittingContainer::ApplyProperties(properties);
}

void CFlowContainer::UpdateVisualState() {
  const bool lit = focusWithin_ || hoverWithin_;
  if (const WidgetPicture& picture = Style().image.focus; picture.IsSet()) {
    if (lit) picture.ShowOn(GetElement());
    return GetElement()->SetDrawImage(lit);
  }
  const PerLook<Color>& background = Style().background;
  // The hover colour counts only while the focus is elsewhere, and if it is zero the focus colour
  // stands in for it.
  const Color color = !focusWithin_ && background.hover ? background.hover : background.focus;
  band_->SetBackgroundColor(lit ? color : kTransparent);
}

void CFlowContainer::OnNotify(Notify code) {
  CViewElement* element = GetElement();
  switch (code) {
    case Notify::ChildrenReordered: return RestoreSiblingOrder(element);
    case Notify::Left: return CycleOrPassUp(mode_ != FlowMode::Plain, code, Step::Backward);
    case Notify::Right: return CycleOrPassUp(mode_ != FlowMode::Plain, code, Step::Forward);
    // Tab stays inside in this one mode, while left and right cycle in every mode but Plain.
    case Notify::Tab: return CycleOrPassUp(mode_ == FlowMode::CycleWithTab, code, Step::Forward);
    case Notify::FocusGained:
      RememberFocusedChild(element);
      Report(WIDGET_EVENT::FocusWithin);
      focusWithin_ = true;
      break;
    case Notify::FocusLost:
      element->SendMessage(code);
      Report(WIDGET_EVENT::FocusWithin, kFocusLeft);
      focusWithin_ = false;
      break;
    case Notify::PointerEntered: hoverWithin_ = true; break;
    case Notify::PointerLeft: hoverWithin_ = false; break;
    // Leaves at once, since neither flag has changed and there is nothing to redraw.
    default: return element->SendMessage(code);
  }
  UpdateVisualState();
}

void CFlowContainer::CycleOrPassUp(bool cycles, Notify code, Step step) {
  if (!cycles) return GetElement()->SendMessage(code);
  MoveFocusTo(FocusableBesideWrapping(GetElement()->GetRememberedChild(), step));
}

void CFlowContainer::OnWidthChanged() {
  CWidget::OnWidthChanged();
  GetChildHost()->SetWidth(GetContentElement()->GetWidth());
  band_->SetWidth(GetContentElement()->GetWidth());
}

void CFlowContainer::OnHeightChanged() {
  CFittingContainer::OnHeightChanged();
  // A content height of 40 gives a band of 34, from 3 to 37. Below 6 it would turn negative, hence
  // the floor.
  band_->SetHeight(std::max(0, GetContentElement()->GetHeight() - 2 * kBandInset));
}

}  // namespace qx
