/*
 * Moves the focus along a row, with StepItem as the common path for arrow keys and for the codes
 * of the children. It finds the neighbour, with or without wrapping, brings it into view and can
 * activate it at once. In a row that does not wrap, a failed step backward goes on to the parent
 * as Left, so that the focus can leave on that side.
 */
#include "toolkit/widgets/containers/horizontal_list_container.h"

namespace qx {

CHorizontalListContainer::CHorizontalListContainer(CViewElement* parent)
    : CScrollingContainer(parent, Orientation::Horizontal, AxisMode::Both),
      layout_(MakeRef<CLinearLayout>(Orientation::Horizontal)) {
  SetDescriptor(kClassTag);
  List()->SetFitBoth(true);
  List()->SetLayoutManager(layout_);
}

void CHorizontalListContainer::ApplyProperties(const PropertyList& properties) {
  CScrollingContainer::ApplyProperties(properties);
  properties.Read(Property::ActivateOnMove, activateOnMove_);
  properties.Read(Property::NoWrap, noWrap_);
  layout_->SetStartOffset(ScaleX(Style().layout.startOffset));
  layout_->SetGap(ScaleX(Style().layout.gap));
  layout_->Relayout(List());
}

bool CHorizontalListContainer::OnKeyAction(KEY_ACTION action) {
  if (const auto step = StepOfArrow(action)) return StepItem(*step);
  if (action == KEY_ACTION::Home) return FocusFirstEnabled();
  return action == KEY_ACTION::End && FocusLastEnabled();
}

bool CHorizontalListContainer::StepItem(Step step) {
  const CViewElement* current = GetElement()->GetRememberedChild();
  // Held weakly: if the item goes away while the focus moves, the test further down skips the key
  // press.
  const Weak item =
      noWrap_ ? FocusableBeside(current, step) : FocusableBesideWrapping(current, step);
  if (!RevealAndFocus(item)) {
    // The step still counts as failed. A failed step forward sends nothing.
    if (noWrap_ && step == Step::Backward) GetElement()->SendMessage(Notify::Left);
    return false;
  }
  if (activateOnMove_ && item) item->OnKey(KEY_ACTION::Enter);
  return true;
}

void CHorizontalListContainer::OnNotify(Notify code) {
  switch (code) {
    case Notify::Left: StepItem(Step::Backward); return;
    case Notify::Right: StepItem(Step::Forward); return;
    case Notify::FocusGained:
      RememberFocusedChild(GetElement());
      return GetElement()->UpdateHighlight();
    default: return GetElement()->SendMessage(code);
  }
}

}  // namespace qx
