#include "toolkit/desktop/pointer_dispatcher.h"

#include <cstdlib>

#include "toolkit/desktop/focus_list.h"

namespace qx {
namespace {

PointerEvent EventFor(const CViewElement* receiver, Point position, PointerFlags flags,
                      CViewElement* under) {
  return {position.x - receiver->GetAbsoluteX(), position.y - receiver->GetAbsoluteY(), under,
          flags};
}

}  // namespace

CPointerDispatcher& CPointerDispatcher::GetInstance() {
  static auto* const instance = new CPointerDispatcher;
  return *instance;
}

void CPointerDispatcher::PushPointerRoot(CViewElement* root) {
  savedRoots_.push_back(root_);
  root_ = root;
}

void CPointerDispatcher::PopPointerRoot() {
  if (savedRoots_.empty()) return;
  root_ = savedRoots_.back();
  savedRoots_.pop_back();
}

CViewElement* CPointerDispatcher::HitTest(Point position) const {
  return root_ ? root_->HitTest(position.x, position.y, true) : nullptr;
}

CViewElement* CPointerDispatcher::Capture(Point position) {
  CViewElement* hit = HitTest(position);
  if (hit) captured_ = hit;
  return hit;
}

void CPointerDispatcher::OnMove(Point position, PointerFlags flags) {
  press_.reset();
  if (!root_) return;
  const Ref hit = HitTest(position);
  if (hovered_ && hovered_ != hit.Get()) {
    const Ref left = std::exchange(hovered_, nullptr).Get();
    left->OnPointerLeave(EventFor(left, position, flags, left));
  }
  if (captured_) {
    captured_->OnDragMove(EventFor(captured_, position, flags, hit));
  } else if (hit) {
    hovered_ = hit.Get();
    hit->OnPointerEnter(EventFor(hit, position, flags, hit));
  }
}

void CPointerDispatcher::OnLeftDown(Point position, PointerFlags flags) {
  const Ref hit = Capture(position);
  if (!hit) return;
  press_ = position;
  hit->OnLeftDown(EventFor(hit, position, flags, hit));
}

void CPointerDispatcher::OnLeftUp(Point position, PointerFlags flags) {
  const auto press = std::exchange(press_, std::nullopt);
  Release(position, flags,
          press && std::abs(position.x - press->x) <= kClickTolerance &&
              std::abs(position.y - press->y) <= kClickTolerance);
}

void CPointerDispatcher::CancelPress() {
  Release({}, kNoPointerFlags, false);
}

// Any of these calls may destroy any of the elements; one that is gone gets nothing further.
void CPointerDispatcher::Release(Point position, PointerFlags flags, bool click) {
  const Weak<CViewElement> captured = std::exchange(captured_, nullptr);
  if (!captured) return;
  const Weak<CViewElement> under = HitTest(position);
  const auto send = [&](CViewElement* receiver, const CViewElement* origin, auto operation) {
    const Ref keepAlive = under.Get();
    if (receiver && origin) (receiver->*operation)(EventFor(origin, position, flags, under));
  };

  CFocusList& focusList = CFocusList::GetInstance();
  CViewElement* focused = focusList.Query(FocusQuery::Focused);
  const bool otherHasFocus = focused && focused != captured;
  if (otherHasFocus) send(focused, under, &CViewElement::OnOtherReleased);
  send(captured, captured, &CViewElement::OnLeftUp);
  if (!click) return;
  if (otherHasFocus) focusList.SetFocus(captured);
  send(captured, captured, &CViewElement::OnClick);
}

void CPointerDispatcher::OnThirdButton(Point position, PointerFlags flags) {
  if (const Ref hit = HitTest(position)) hit->OnThirdButton(EventFor(hit, position, flags, hit));
}

}  // namespace qx
