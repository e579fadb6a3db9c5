// How input, focus and notifications find an element and its owner.
#include "toolkit/desktop/deferred_updates.h"
#include "toolkit/elements/element_controller.h"

namespace qx {
namespace {

using Link = CViewElement* (CViewElement::*)() const;

CViewElement* FindFocusable(CViewElement* start, Link sibling, Link child) {
  for (CViewElement* node = start; node; node = (node->*sibling)()) {
    if (!node->IsVisible()) continue;
    if (node->IsFocusable()) return node;
    CViewElement* remembered = node->GetRememberedChild();
    if (remembered == node) remembered = nullptr;
    if (CViewElement* found = FindFocusable(remembered, sibling, child)) return found;
    if (CViewElement* found = FindFocusable((node->*child)(), sibling, child)) return found;
  }
  return nullptr;
}

}  // namespace

CViewElement* CViewElement::HitTest(int x, int y, bool acceptingOnly) {
  if (!visible_ || passesPointer_) return nullptr;
  const bool inside = ContainsPoint(x, y);
  if (inside || !clipChildren_) {
    // Of a long list only the rows that reach the point's line are asked, as the painting passes
    // draw only those; every move of the pointer asks again.
    const CChildIndex::Run run = childIndex_.Find(*this, y, y);
    for (CViewElement* child = run.last; child; child = child->previousSibling_) {
      CViewElement* hit = child->HitTest(x, y, acceptingOnly);
      if (hit && (!acceptingOnly || hit->acceptsPointer_)) return hit;
      if (child == run.first) break;
    }
  }
  return inside ? this : nullptr;
}

CViewElement* CViewElement::NextFocusable(CViewElement* start) {
  return FindFocusable(start, &CViewElement::GetNextSibling, &CViewElement::GetFirstChild);
}

CViewElement* CViewElement::PreviousFocusable(CViewElement* start) {
  return FindFocusable(start, &CViewElement::GetPreviousSibling, &CViewElement::GetLastChild);
}

void CViewElement::UpdateHighlight() {
  if (!markRememberedPath_ || !rememberedChild_) return;
  if (CViewElement* old = std::exchange(highlightedDescendant_, nullptr)) {
    old->ChangeHighlighted(false);
  }
  CViewElement* last = this;
  while (last->rememberedChild_ && last->rememberedChild_ != last) last = last->rememberedChild_;
  highlightedDescendant_ = last;
  last->ChangeHighlighted(true);
}

void CViewElement::ChangeHighlighted(bool on) {
  highlighted_ = on;
  TellOwner(&CElementController::RefreshElementFlag);
}

CViewElement* CViewElement::NearestWithOwner() {
  CViewElement* node = this;
  while (node && !node->owner_) node = node->parent_;
  return node;
}

void CViewElement::TellOwner(OwnerCall call) {
  if (const Ref owner = owner_) (owner.Get()->*call)();
}

void CViewElement::GiveToOwner(PointerHandler handler, const PointerEvent& event) {
  if (const Ref owner = owner_) (owner.Get()->*handler)(event);
}

void CViewElement::OnLeftDown(const PointerEvent& event) {
  if (auto* owned = NearestWithOwner()) owned->GiveToOwner(&CElementController::OnLeftDown, event);
}

void CViewElement::OnLeftUp(const PointerEvent& event) {
  if (auto* owned = NearestWithOwner()) owned->GiveToOwner(&CElementController::OnLeftUp, event);
}

void CViewElement::OnOtherReleased(const PointerEvent& event) {
  if (auto* owned = NearestWithOwner()) {
    owned->GiveToOwner(&CElementController::OnOtherReleased, event);
  }
}

void CViewElement::OnPointerEnter(const PointerEvent& event) {
  if (auto* owned = NearestWithOwner()) {
    owned->GiveToOwner(&CElementController::OnPointerEnter, event);
  }
}

void CViewElement::OnPointerLeave(const PointerEvent& event) {
  if (auto* owned = NearestWithOwner()) {
    owned->GiveToOwner(&CElementController::OnPointerLeave, event);
  }
}

void CViewElement::OnClick(const PointerEvent& event) {
  GiveToOwner(&CElementController::OnClick, event);
}

void CViewElement::OnThirdButton(const PointerEvent& event) {
  GiveToOwner(&CElementController::OnThirdButton, event);
}

void CViewElement::OnDragMove(const PointerEvent& event) {
  GiveToOwner(&CElementController::OnDragMove, event);
}

bool CViewElement::OnKey(KEY_ACTION action) {
  const Ref owner = owner_;
  return owner && owner->OnKeyAction(action);
}

void CViewElement::OnTimer(uint32_t argument) {
  if (const Ref owner = owner_) owner->OnTimer(argument);
}

void CViewElement::SetFocus() {
  TellOwner(&CElementController::OnSetFocus);
}

void CViewElement::KillFocus() {
  TellOwner(&CElementController::OnKillFocus);
}

void CViewElement::PostNotify(Notify code) {
  if (const Ref owner = owner_) owner->OnNotify(code);
}

void CViewElement::BroadcastNotify(Notify code) {
  // The owners may rearrange the subtree, so the audience is settled first.
  std::vector<Weak<CViewElement>> audience;
  for (CViewElement* node = this; node; node = NextInSubtree(node)) {
    if (node->owner_) audience.push_back(node);
  }
  for (CViewElement* element : audience) {
    if (element) element->PostNotify(code);
  }
}

void CViewElement::SendMessage(Notify code) {
  if (CViewElement* owned = parent_ ? parent_->NearestWithOwner() : nullptr) {
    owned->PostNotify(code);
  }
}

void CViewElement::AddListener(CListenerNode* node, ChangeMask mask) {
  std::erase_if(listeners_, [](const Listener& listener) { return !listener.node; });
  listeners_.push_back({node, mask});
}

void CViewElement::RemoveListener(CListenerNode* node) {
  std::erase_if(listeners_, [node](const Listener& listener) { return listener.node == node; });
}

void CViewElement::FireListeners(ChangeMask mask) {
  for (const Listener& listener : listeners_) {
    if (listener.node && (listener.mask & mask) != 0) listener.node->MarkPending();
  }
}

}  // namespace qx
