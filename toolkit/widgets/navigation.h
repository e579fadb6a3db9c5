// Walks of the element tree and steps of the keyboard focus that the containers share.
#pragma once

#include <optional>

#include "toolkit/widgets/widget.h"

namespace qx {

enum class Step : uint8_t { Backward, Forward };

// The navigation keys and the messages that carry them up the tree.
std::optional<Notify> MessageOfKey(KEY_ACTION action);
std::optional<KEY_ACTION> KeyOfMessage(Notify code);

// Left and up step backward, right and down forward.
std::optional<Step> StepOfArrow(KEY_ACTION action);

// The nearest ancestor that has an owner, or null.
CViewElement* OwnedAncestor(const CViewElement* element);

bool IsDescendant(const CViewElement* element, const CViewElement* ancestor);

// The element's owner, if it carries the class tag of `Widget`.
template <typename Widget>
Widget* OwnerAs(const CViewElement* element) {
  CElementController* owner = element ? element->GetOwner() : nullptr;
  return owner && owner->IsKindOf(Widget::kClassTag) ? static_cast<Widget*>(owner) : nullptr;
}

// The owner of the nearest ancestor for which OwnerAs succeeds.
template <typename Widget>
Widget* FindEnclosing(const CViewElement* element) {
  while ((element = element->GetParent())) {
    if (Widget* widget = OwnerAs<Widget>(element)) return widget;
  }
  return nullptr;
}

// The first element that can take the focus in or beyond the next sibling of `from`, which may be
// null. The second form goes on from the far end of the siblings, once.
CViewElement* FocusableBeside(const CViewElement* from, Step step);
CViewElement* FocusableBesideWrapping(const CViewElement* from, Step step);

// False, and no change, for null.
bool MoveFocusTo(CViewElement* element);

// A container's answer to FocusGained: it remembers the child and reports itself in its place.
void RememberFocusedChild(CViewElement* container);

// A container's answer to ChildrenReordered: its siblings return to their order, and so on upwards.
void RestoreSiblingOrder(CViewElement* element);

// The edge of `viewport` beyond which some of `child` lies.
std::optional<ScrollEdge> EdgeCrossed(const CViewElement* child, const CViewElement* viewport,
                                      Orientation orientation);

}  // namespace qx
