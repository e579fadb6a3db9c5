/*
 * Steers the focus within a page and runs its transition, a slide in or a fade out. Keys come to
 * OnKeyAction and walk the shared focus list, while codes from the page's parts come to OnNotify,
 * where the edge policy has them handled here, sent to the parent or dropped. A transition runs
 * from StartTransition through OnProgress to OnEnd and keeps gTimedRefreshEnabled off meanwhile,
 * so each way out of it has to switch that back on.
 */
#include "toolkit/widgets/containers/page_container.h"

#include "toolkit/desktop/focus_list.h"
#include "toolkit/elements/root_controller.h"
#include "toolkit/widgets/axis.h"

namespace qx {
namespace {

enum class Route : uint8_t { Inside, PassUp, Drop };

Route RouteOfArrow(EdgePolicy policy, Notify code) {
  // The policies below matter for up and down only; left and right are tried inside the page
  // first.
  if (code != Notify::Up && code != Notify::Down) return Route::Inside;
  switch (policy) {
    case EdgePolicy::Wrap:
    case EdgePolicy::WrapWhenTopLevel: return Route::Inside;
    // Down goes to the parent, and up does nothing.
    case EdgePolicy::LeaveDown: return code == Notify::Down ? Route::PassUp : Route::Drop;
    case EdgePolicy::LeaveUp: return code == Notify::Up ? Route::PassUp : Route::Drop;
    case EdgePolicy::LeaveVertically: return Route::PassUp;
    // Closed and Row end here, so up and down have no effect under them.
    default: return Route::Drop;
  }
}

// The neighbour in the focus list, or else its far end.
CViewElement* CyclicFocusItem(Step step) {
  const CFocusList& list = CFocusList::GetInstance();
  const bool forward = step == Step::Forward;
  CViewElement* neighbour = list.Query(forward ? FocusQuery::Next : FocusQuery::Previous);
  return neighbour ? neighbour : list.Query(forward ? FocusQuery::First : FocusQuery::Last);
}

}  // namespace

CPageContainer::CPageContainer(CViewElement* parent) : CWidget(parent) {
  SetDescriptor(kClassTag);
}

CPageContainer::~CPageContainer() {
  // A transition cut short by the page's end never gets to OnEnd, and the global flag would stay
  // off.
  if (IsInTransition()) gTimedRefreshEnabled = true;
}

void CPageContainer::ApplyProperties(const PropertyList& properties) {
  CWidget::ApplyProperties(properties);
  properties.Read(Property::Edges, edges_);
  if (const int period = properties.Get(Property::TimerPeriod).value_or(0)) timer_.Start(period);
  // The presence of the property is enough; its value is not read, and nothing here turns clipping
  // off again.
  if (properties.Has(Property::ClipChildren)) {
    GetContentElement()->SetClipChildren(true);
    GetElement()->SetClipChildren(true);
  }
}

bool CPageContainer::OnKeyAction(KEY_ACTION action) {
  if (const auto step = action == KEY_ACTION::Tab ? Step::Forward : StepOfArrow(action)) {
    if (MoveFocusTo(CyclicFocusItem(*step))) return true;
  } else if (action == KEY_ACTION::Home) {
    CFocusList::GetInstance().FocusFirst();
    return true;
  } else if (action == KEY_ACTION::End && FocusLastItem()) {
    return true;
  }
  // A key that moved no focus becomes an event, and an answer other than 0 marks it as handled.
  return Report(EventOfKey(action), 0).Number() != 0;
}

bool CPageContainer::FocusLastItem() {
  // Holds on to the item while the focus moves, because its parents are walked afterwards.
  const Ref last = QueryFocus(FocusQuery::LastEnabled);
  if (!MoveFocusTo(last)) return false;

  // A list around the item scrolls to its end. The page itself would only start over.
  Ref ancestor = last->GetParent();
  while (ancestor && ancestor != GetElement() && !ancestor->OnKey(KEY_ACTION::End)) {
    ancestor = ancestor->GetParent();
  }
  return true;
}

void CPageContainer::OnNotify(Notify code) {
  CViewElement* element = GetElement();
  if (!element->GetParent()) return;
  if (edges_ == EdgePolicy::PassAll) {
    // It still remembers which of its parts has the focus, for the page to give it back later.
    if (code == Notify::FocusGained) return RememberFocusedChild(element);
    return element->SendMessage(code);
  }

  switch (code) {
    case Notify::Left:
    case Notify::Up: return OnArrow(code, Step::Backward);
    case Notify::Right:
    case Notify::Down: return OnArrow(code, Step::Forward);
    case Notify::Tab:
      // Row alone cycles on Tab; the other policies that get this far leave it to the parent.
      if (edges_ != EdgePolicy::Row) return element->SendMessage(code);
      MoveFocusTo(FocusableBesideWrapping(element->GetRememberedChild(), Step::Forward));
      return;
    case Notify::FocusGained:
      RememberFocusedChild(element);
      if (edges_ != EdgePolicy::Row) element->UpdateHighlight();
      return;
    case Notify::RepaintNeeded: element->MarkDirty(); return element->SendMessage(code);
    default: return;
  }
}

void CPageContainer::OnArrow(Notify code, Step step) {
  CViewElement* element = GetElement();
  const Route route = RouteOfArrow(edges_, code);
  if (route == Route::PassUp) return element->SendMessage(code);

  const CViewElement* current = element->GetRememberedChild();
  if (route == Route::Drop || !current) return;
  if (Wraps()) {
    MoveFocusTo(FocusableBesideWrapping(current, step));
  } else if (!MoveFocusTo(FocusableBeside(current, step)) && edges_ != EdgePolicy::Closed) {
    element->SendMessage(code);
  }
}

// Asked only for codes that stay inside. For the policies that let up or down leave, the answer
// therefore concerns left and right alone. WrapWhenTopLevel and Closed wrap only if the owned
// ancestor is the root's content element.
bool CPageContainer::Wraps() const {
  if (edges_ == EdgePolicy::WrapWhenTopLevel || edges_ == EdgePolicy::Closed) {
    return OwnedAncestor(GetElement()) == CRootController::GetInstance().GetContentElement();
  }
  return edges_ != EdgePolicy::Row;
}

void CPageContainer::StartTransition() {
  CViewElement* element = GetElement();
  // Taken once, at the first transition, so that a later start in the middle of a slide does not
  // mistake the displaced position for home.
  if (!home_) home_ = Axis::PositionOf(element);

  // An interrupted transition may have left the page displaced or half faded.
  element->SetPosition(*home_);
  element->SetAlpha(kOpaque);
  if (fadeOut_) element->SetVisible(true);
  // A page that fades out is no longer the page shown: a click goes to what lies below it.
  element->SetPassesPointer(fadeOut_);

  transition_.Start();
  // Applies the first step at once, or a page about to slide in could show at home until the
  // animator's first tick.
  OnProgress(0, 0);
  gTimedRefreshEnabled = false;
}

void CPageContainer::FinishTransition() {
  // Before the first transition home_ is empty, and OnEnd reads it unchecked.
  if (!IsInTransition()) return;
  transition_.Stop();
  OnEnd(0);
}

void CPageContainer::OnProgress(uint32_t /*argument*/, double progress) {
  CViewElement* element = GetElement();
  if (fadeOut_) {
    element->SetAlpha(static_cast<uint8_t>((1 - progress) * kOpaque));
  } else {
    // With home at x = 0 and a width of 400, the page starts at 400 and is at 200 when progress is
    // 0.5.
    element->SetPosition(Interpolate({home_->x + element->GetWidth(), home_->y}, *home_, progress));
  }
}

void CPageContainer::OnEnd(uint32_t /*argument*/) {
  CViewElement* element = GetElement();
  // Hides a faded page before its alpha goes back to opaque, so that it does not flash up.
  // Clearing the flag makes the next transition a slide in unless it is set again.
  if (std::exchange(fadeOut_, false)) element->SetVisible(false);
  element->SetPassesPointer(false);
  element->SetAlpha(kOpaque);
  element->SetPosition(*home_);
  gTimedRefreshEnabled = true;
}

}  // namespace qx
