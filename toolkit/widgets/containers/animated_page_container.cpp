/*
 * Adds a second timer to a page and replaces its handling of codes with a plain cycle through the
 * focusable children. No code is sent on to the parent, whatever the edge policy of the page says.
 */
#include "toolkit/widgets/containers/animated_page_container.h"

namespace qx {

void CAnimatedPageContainer::ApplyProperties(const PropertyList& properties) {
  CPageContainer::ApplyProperties(properties);
  // A missing period counts as 0, which does not start the timer.
  if (const int period = properties.Get(Property::TimerPeriod).value_or(0)) {
    secondTimer_.Start(period);
  }
}

void CAnimatedPageContainer::OnNotify(Notify code) {
  CViewElement* element = GetElement();
  const auto cycle = [element](Step step) {
    MoveFocusTo(FocusableBesideWrapping(element->GetRememberedChild(), step));
  };
  switch (code) {
    case Notify::Left:
    case Notify::Up: return cycle(Step::Backward);
    case Notify::Right:
    case Notify::Down:
    case Notify::Tab: return cycle(Step::Forward);
    case Notify::FocusGained: RememberFocusedChild(element); return element->UpdateHighlight();
    default: return;
  }
}

}  // namespace qx
