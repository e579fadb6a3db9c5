// An element's life and its links in the tree.
#include "toolkit/elements/view_element.h"

#include "toolkit/desktop/compositor.h"
#include "toolkit/elements/element_controller.h"
#include "toolkit/elements/surface.h"

namespace qx {

Weak<CViewElement> gFocusedElement;

CViewElement::CViewElement() = default;

CViewElement::~CViewElement() {
  ++placements_;  // Whatever counted its position from this element now counts from the screen's.
  if (CElementController* owner = std::exchange(owner_, nullptr)) {
    owner->RevokeWeakReferences();
    delete owner;
  }
  layoutManager_ = nullptr;
  while (CViewElement* child = firstChild_) {
    Unlink(child);
    child->parent_ = nullptr;
    child->Release();
  }
}

CViewElement* CViewElement::Create(CViewElement* parent) {
  auto* element = new CViewElement;
  element->foregroundColor_ = parent->foregroundColor_;
  return parent->AppendChild(element);
}

Ref<CViewElement> CViewElement::CreateRoot() {
  return new CViewElement;
}

CViewElement* CViewElement::AppendChild(CViewElement* child) {
  child->AddRef();
  if (child->parent_) child->parent_->RemoveChild(child);
  LinkAfter(child, lastChild_);
  child->SetParent(this);
  return child;
}

void CViewElement::SetParent(CViewElement* parent) {
  parent_ = parent;
  if (subtreeHasSurfaces_) NoteSurfaceUpwards();
  // The child origin itself, appended again, cannot count from itself.
  const bool takesOrigin =
      parent->childOrigin_ && parent->childOrigin_ != this && !positionReference_ && !ownOrigin_;
  SetPositionReference(takesOrigin ? parent->childOrigin_.Get() : parent);
}

void CViewElement::AddChild(CViewElement* child) {
  if (const Ref manager = layoutManager_) manager->OnChildAdded(this, child);
}

void CViewElement::RemoveChild(CViewElement* child) {
  if (!child || child->parent_ != this) return;
  child->InvalidateSubtree();
  Unlink(child);
  child->parent_ = nullptr;
  child->positionReference_ = nullptr;
  ++placements_;
  if (rememberedChild_ == child) rememberedChild_ = nullptr;
  if (const Ref manager = layoutManager_) manager->OnChildRemoved(this, child);
  child->Release();
}

void CViewElement::LinkAfter(CViewElement* child, CViewElement* previous) {
  childIndex_.MarkStale();
  CViewElement*& link = previous ? previous->nextSibling_ : firstChild_;
  child->previousSibling_ = previous;
  child->nextSibling_ = std::exchange(link, child);
  (child->nextSibling_ ? child->nextSibling_->previousSibling_ : lastChild_) = child;
}

void CViewElement::Unlink(CViewElement* child) {
  childIndex_.MarkStale();
  ForgetSubtreeExtent();
  CViewElement* previous = std::exchange(child->previousSibling_, nullptr);
  CViewElement* next = std::exchange(child->nextSibling_, nullptr);
  (previous ? previous->nextSibling_ : firstChild_) = next;
  (next ? next->previousSibling_ : lastChild_) = previous;
}

void CViewElement::MoveChildAfter(CViewElement* child, CViewElement* previous) {
  if (child->parent_ != this || child == previous || child->previousSibling_ == previous) return;
  Unlink(child);
  LinkAfter(child, previous);
  child->InvalidateSubtree();
}

void CViewElement::MoveChildToEnd(CViewElement* child) {
  MoveChildAfter(child, lastChild_);
}

void CViewElement::MoveChildToStart(CViewElement* child) {
  MoveChildAfter(child, nullptr);
}

void CViewElement::ReorderChildren(std::span<CViewElement* const> order) {
  CViewElement* previous = nullptr;
  for (CViewElement* child : order) {
    if (!child || child->parent_ != this) continue;
    MoveChildAfter(child, previous);
    previous = child;
  }
}

void CViewElement::BringToFront() {
  if (parent_) parent_->MoveChildToEnd(this);
  FireListeners(kBroughtToFront);
}

void CViewElement::SendToBack() {
  if (parent_) parent_->MoveChildToStart(this);
}

CViewElement* CViewElement::NextInSubtree(const CViewElement* node, bool descend) const {
  if (descend && node->firstChild_) return node->firstChild_;
  for (; node && node != this; node = node->parent_) {
    if (node->nextSibling_) return node->nextSibling_;
  }
  return nullptr;
}

CViewElement* CViewElement::FindById(uint32_t id) {
  CViewElement* node = this;
  while (node && node->id_ != id) node = NextInSubtree(node);
  return node;
}

}  // namespace qx
