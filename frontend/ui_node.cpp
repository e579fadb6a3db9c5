#include "frontend/ui_node.h"

namespace qx {

void RaiseDirtyLevel(UI_NODE& node, UI_DIRTY_LEVEL level) {
  if (level > node.dirty) node.dirty = level;
}

BoundControl BoundControl::OfEngine(SETUP_CONTROL& control) {
  BoundControl bound;
  bound.engine_ = &control;
  return bound;
}

BoundControl BoundControl::OfCopy(SETUP_CONTROL copy) {
  BoundControl bound;
  bound.copy_ = new TemplateCopy(std::move(copy));
  return bound;
}

SETUP_CONTROL* BoundControl::Get() const {
  return copy_ ? &copy_->control : engine_;
}

std::unique_ptr<UI_NODE_BINDING> NewControlBinding(const BoundControl& control, UI_ROLE role) {
  auto binding = std::make_unique<UI_NODE_BINDING>();
  binding->kind = UI_BINDING_KIND::Control;
  binding->role = role;
  binding->control = control;
  return binding;
}

void BindingSlot::Own(std::unique_ptr<UI_NODE_BINDING> binding) {
  owned_ = std::move(binding);
  borrowed_ = nullptr;
}

void BindingSlot::Borrow(UI_NODE_BINDING* binding) {
  owned_.reset();
  borrowed_ = binding;
}

void BindingSlot::Reset() {
  owned_.reset();
  borrowed_ = nullptr;
}

void AppendUiNodeChild(UI_NODE& parent, UI_NODE& child) {
  child.parent = &parent;
  child.next = nullptr;
  child.previous = nullptr;
  if (!parent.firstChild) {
    parent.firstChild = &child;
    return;
  }
  UI_NODE* last = parent.firstChild;
  while (last->next) last = last->next;
  last->next = &child;
  child.previous = last;
}

void RemoveUiNodeChild(UI_NODE& parent, UI_NODE& child) {
  if (parent.firstChild == &child) parent.firstChild = child.previous ? child.previous : child.next;
  if (child.previous) child.previous->next = child.next;
  if (child.next) child.next->previous = child.previous;
  child.parent = nullptr;
  child.next = nullptr;
  child.previous = nullptr;
}

UI_NODE* FindUiNodeById(const UI_NODE& root, UiNodeId id) {
  for (UI_NODE* child = root.firstChild; child; child = child->next) {
    if (child->id == id) return child;
    if (UI_NODE* found = FindUiNodeById(*child, id)) return found;
  }
  return nullptr;
}

UI_NODE* FindUiNodeByBinding(const UI_NODE_BINDING* binding, UI_NODE& root) {
  if (root.Binding() == binding) return &root;
  for (UI_NODE* child = root.firstChild; child; child = child->next) {
    if (UI_NODE* found = FindUiNodeByBinding(binding, *child)) return found;
  }
  return nullptr;
}

void FreeUiNodeTree(UI_NODE& root) {
  for (UI_NODE* child = root.firstChild; child; child = child->next) FreeUiNodeTree(*child);
  root.style.reset();
  root.binding.Reset();
  root.widget = nullptr;
  root.element = nullptr;
}

uint32_t NewBindingIdentity() {
  static uint32_t last = 0;
  return ++last;
}

uint32_t BindingIdentity(const UI_NODE& node) {
  return node.Binding() ? node.Binding()->identity : 0;
}

}  // namespace qx
