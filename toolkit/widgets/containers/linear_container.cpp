/*
 * Moves a panel between its home position, where it is open, and a place one width to the right,
 * after which it is hidden. Pointer events ask for a change, Slide flips the state and starts the
 * animator, and OnProgress and OnEnd read the state to know the direction. No new slide begins
 * while one runs, so open_ cannot flip halfway. The home position is taken before the first slide,
 * as both callbacks depend on it.
 */
#include "toolkit/widgets/containers/linear_container.h"

#include "toolkit/desktop/focus_list.h"
#include "toolkit/widgets/navigation.h"

namespace qx {
namespace {

constexpr int kCornerSize = 20;

}  // namespace

CLinearContainer::CLinearContainer(CViewElement* parent)
    : CWidget(parent), body_(CViewElement::Create(GetContentElement())) {
  body_->SetVisible(false);
  body_->SetLayoutManager(layout_);
}

void CLinearContainer::ApplyProperties(const PropertyList& properties) {
  CWidget::ApplyProperties(properties);
  const LayoutParameters& parameters = Style().layout;
  // Without a direction the layout keeps its orientation, offset and gap.
  if (parameters.direction) {
    const Axis axis = *parameters.direction;
    layout_->SetOrientation(*parameters.direction);
    layout_->SetStartOffset(axis.Scale(parameters.startOffset));
    layout_->SetGap(axis.Scale(parameters.gap));
  }
  if (!Style().image.normal.ShowOn(body_)) body_->SetDrawImage(false);
  layout_->Relayout(body_);
}

void CLinearContainer::OnPointerEnter(const PointerEvent& event) {
  if (slide_.IsRunning() || open_) return;
  // In a panel 300 wide the corner is x from 280 on and y up to 20.
  if (event.x < GetElement()->GetWidth() - kCornerSize || event.y > kCornerSize) return;
  if (!home_) home_ = Axis::PositionOf(GetElement());
  Slide(true);
}

void CLinearContainer::OnPointerLeave(const PointerEvent& event) {
  if (slide_.IsRunning() || !open_) return;
  // The event may have bubbled up from a child, which its position is then relative to.
  const CViewElement* origin = event.under ? event.under : GetElement();
  // If a child at 500 reports x = -10, the pointer is at 490; a panel that starts at 480 still
  // holds it and stays open.
  if (origin->GetAbsoluteX() + event.x < GetElement()->GetAbsoluteX()) Slide(false);
}

void CLinearContainer::Slide(bool open) {
  open_ = open;
  slide_.Start();
  // Happens as the slide starts, so the children of a closing panel are already entered as
  // disabled while it moves out.
  RegisterChildren(open);
}

void CLinearContainer::RegisterChildren(bool enabled) {
  for (CViewElement* child : layout_->GetItems()) CFocusList::GetInstance().AddItem(child, enabled);
}

void CLinearContainer::OnProgress(uint32_t /*argument*/, double progress) {
  CViewElement* element = GetElement();
  const Point away{home_->x + element->GetWidth(), home_->y};
  element->SetPosition(open_ ? Interpolate(away, *home_, progress)
                             : Interpolate(*home_, away, progress));
  element->SetVisible(true);
  body_->SetVisible(true);
}

void CLinearContainer::OnEnd(uint32_t /*argument*/) {
  // A closed panel waits at home too, hidden, instead of at the place it slid to.
  GetElement()->SetPosition(*home_);
  if (open_) return;
  GetElement()->SetVisible(false);
  body_->SetVisible(false);
  CFocusList::GetInstance().EnsureFocus();
}

bool CLinearContainer::OnKeyAction(KEY_ACTION action) {
  if (action != KEY_ACTION::Up && action != KEY_ACTION::Down) return false;
  // The step is used unchecked, so the test above must let nothing through but arrows.
  return MoveFocusTo(FocusableBeside(GetElement()->GetRememberedChild(), *StepOfArrow(action)));
}

void CLinearContainer::OnNotify(Notify code) {
  switch (code) {
    case Notify::Up: OnKeyAction(KEY_ACTION::Up); return;
    case Notify::Down: OnKeyAction(KEY_ACTION::Down); return;
    case Notify::FocusGained: return RememberFocusedChild(GetElement());
    default: return GetElement()->SendMessage(code);
  }
}

void CLinearContainer::OnWidthChanged() {
  CWidget::OnWidthChanged();
  body_->SetWidth(GetContentElement()->GetWidth());
}

void CLinearContainer::OnHeightChanged() {
  FillContentHeight(body_);
}

}  // namespace qx
