/*
 * Translates between navigation keys and messages, walks the element tree for owners and focusable
 * neighbours, and moves the focus. The wrapping search tries the plain one first, and a null
 * result of either can go straight to MoveFocusTo, which then returns false. RememberFocusedChild
 * sets the global focus pointer itself instead of asking the desktop.
 */
#include "toolkit/widgets/navigation.h"

#include "toolkit/desktop/desktop.h"
#include "toolkit/widgets/axis.h"

namespace qx {
namespace {

struct NavigationKey {
  KEY_ACTION action;
  Notify message;
};

// Both lookups scan this table and take the first match, so an action or a message listed twice
// would be found only at its first entry.
constexpr NavigationKey kNavigationKeys[] = {
    {KEY_ACTION::Left, Notify::Left},     {KEY_ACTION::Right, Notify::Right},
    {KEY_ACTION::Up, Notify::Up},         {KEY_ACTION::Down, Notify::Down},
    {KEY_ACTION::PageUp, Notify::PageUp}, {KEY_ACTION::PageDown, Notify::PageDown},
    {KEY_ACTION::Home, Notify::Home},     {KEY_ACTION::End, Notify::End},
    {KEY_ACTION::Tab, Notify::Tab},
};

}  // namespace

std::optional<Notify> MessageOfKey(KEY_ACTION action) {
  for (const NavigationKey& key : kNavigationKeys) {
    if (key.action == action) return key.message;
  }
  return std::nullopt;
}

std::optional<KEY_ACTION> KeyOfMessage(Notify code) {
  for (const NavigationKey& key : kNavigationKeys) {
    if (key.message == code) return key.action;
  }
  return std::nullopt;
}

// Tab, Home, End and the page keys give no step, although they are navigation keys.
std::optional<Step> StepOfArrow(KEY_ACTION action) {
  if (action == KEY_ACTION::Left || action == KEY_ACTION::Up) return Step::Backward;
  if (action == KEY_ACTION::Right || action == KEY_ACTION::Down) return Step::Forward;
  return std::nullopt;
}

CViewElement* OwnedAncestor(const CViewElement* element) {
  CViewElement* ancestor = element->GetParent();
  while (ancestor && !ancestor->GetOwner()) ancestor = ancestor->GetParent();
  return ancestor;
}

bool IsDescendant(const CViewElement* element, const CViewElement* ancestor) {
  // Moves up before comparing, so an element is not its own descendant.
  while (element && (element = element->GetParent())) {
    if (element == ancestor) return true;
  }
  return false;
}

CViewElement* FocusableBeside(const CViewElement* from, Step step) {
  if (!from) return nullptr;
  return step == Step::Forward ? CViewElement::NextFocusable(from->GetNextSibling())
                               : CViewElement::PreviousFocusable(from->GetPreviousSibling());
}

CViewElement* FocusableBesideWrapping(const CViewElement* from, Step step) {
  if (CViewElement* found = FocusableBeside(from, step)) return found;
  // The search restarts among all the siblings, so it can come back to `from` itself when nothing
  // else there takes the focus.
  const CViewElement* parent = from ? from->GetParent() : nullptr;
  if (!parent) return nullptr;
  return step == Step::Forward ? CViewElement::NextFocusable(parent->GetFirstChild())
                               : CViewElement::PreviousFocusable(parent->GetLastChild());
}

bool MoveFocusTo(CViewElement* element) {
  if (element) CDesktop::GetInstance().SetFocus(element);
  return element != nullptr;
}

void RememberFocusedChild(CViewElement* container) {
  // The old focus has to be stored before the next line overwrites it.
  container->SetRememberedChild(gFocusedElement);
  gFocusedElement = container;
  container->SendMessage(Notify::FocusGained);
}

void RestoreSiblingOrder(CViewElement* element) {
  CViewElement* parent = element->GetParent();
  // Relinks before sending, so that whoever handles the message finds the siblings already in
  // order.
  if (parent && parent->GetLayoutManager()) parent->GetLayoutManager()->LinkItems(parent);
  element->SendMessage(Notify::ChildrenReordered);
}

std::optional<ScrollEdge> EdgeCrossed(const CViewElement* child, const CViewElement* viewport,
                                      Orientation orientation) {
  const Axis axis = orientation;
  // The start is tested first, so a child from 0 to 100 in a viewport from 10 to 90 gives Start.
  // Flush edges do not count as crossed.
  if (axis.ScreenStart(child) < axis.ScreenStart(viewport)) return ScrollEdge::Start;
  if (axis.ScreenEnd(child) > axis.ScreenEnd(viewport)) return ScrollEdge::End;
  return std::nullopt;
}

}  // namespace qx
