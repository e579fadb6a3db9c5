#include "toolkit/desktop/focus_list.h"

#include "toolkit/desktop/compositor.h"
#include "toolkit/desktop/desktop.h"

namespace qx {
namespace {

template <typename Iterator>
CViewElement* FirstOf(Iterator item, Iterator end, bool enabledOnly) {
  for (; item != end; ++item) {
    if (item->element && (item->enabled || !enabledOnly)) return item->element;
  }
  return nullptr;
}

bool IsAmong(const CViewElement* element, CFocusList::Elements elements) {
  return element && std::ranges::find(elements, element) != elements.end();
}

}  // namespace

CFocusList& CFocusList::GetInstance() {
  static auto* const instance = new CFocusList;
  return *instance;
}

auto CFocusList::Find(const CViewElement* element) const -> std::vector<Item>::const_iterator {
  if (!element) return items_.end();
  const auto holds = [element](const Item& item) { return item.element == element; };
  const size_t near = std::min(lastFound_, items_.size());
  for (size_t place = near > 0 ? near - 1 : 0; place < std::min(near + 2, items_.size()); ++place) {
    if (holds(items_[place])) return items_.begin() + static_cast<ptrdiff_t>(lastFound_ = place);
  }
  const auto found = std::ranges::find_if(items_, holds);
  lastFound_ = static_cast<size_t>(found - items_.begin());
  return found;
}

bool CFocusList::IsEnabled(const CViewElement* element) const {
  const auto item = Find(element);
  return item != items_.end() && item->enabled;
}

void CFocusList::AddItem(CViewElement* element, bool enabled) {
  if (const auto item = Find(element); item != items_.end()) {
    items_[item - items_.begin()].enabled = enabled;
  } else if (element) {
    std::erase_if(items_, [](const Item& item) { return !item.element; });
    items_.push_back({element, enabled});
  }
}

void CFocusList::InsertAfter(CViewElement* anchor, Elements elements) {
  if (Find(anchor) == items_.end()) return;
  for (CViewElement* element : elements) {
    if (!element || element == anchor) continue;
    if (const auto listed = Find(element); listed != items_.end()) items_.erase(listed);
    items_.insert(Find(anchor) + 1, {element, true});
    anchor = element;
  }
}

void CFocusList::RemoveAfter(CViewElement* anchor, Elements elements) {
  if (Find(anchor) == items_.end()) return;
  if (IsAmong(focused_, elements)) KillFocus(focused_);
  std::erase_if(items_, [elements](const Item& item) { return IsAmong(item.element, elements); });
}

void CFocusList::Reorder(Elements elements) {
  auto place = items_.begin();
  for (CViewElement* element : elements) {
    place = std::find_if(place, items_.end(),
                         [elements](const Item& item) { return IsAmong(item.element, elements); });
    const auto wanted = items_.begin() + (Find(element) - items_.cbegin());
    if (wanted != items_.end() && wanted >= place) std::iter_swap(place++, wanted);
  }
}

void CFocusList::Clear() {
  if (!CDesktop::GetInstance().IsRunExiting()) KillFocus(focused_);
  focused_ = nullptr;
  items_.clear();
}

void CFocusList::SetFocus(CViewElement* element) {
  if (!IsEnabled(element)) return;
  const Weak target(element);
  KillFocus(focused_);
  // Losing the focus may have committed a value, and that may have rebuilt the page.
  if (Find(target) == items_.end()) return;
  KillFocus(focused_);
  if (!target) return;
  focused_ = target;
  target->SetFocus();
}

void CFocusList::KillFocus(CViewElement* element) {
  if (!element || element != focused_) return;
  focused_ = nullptr;
  element->KillFocus();
}

void CFocusList::FocusFirst() {
  SetFocus(Query(FocusQuery::FirstEnabled));
}

void CFocusList::EnsureFocus() {
  if (!IsEnabled(focused_)) FocusFirst();
}

CViewElement* CFocusList::Query(FocusQuery kind) const {
  const auto focused = Find(focused_);
  const bool hasFocus = focused != items_.end();
  switch (kind) {
    case FocusQuery::Previous:
      return hasFocus ? FirstOf(std::reverse_iterator(focused), items_.rend(), true) : nullptr;
    case FocusQuery::Next: return hasFocus ? FirstOf(focused + 1, items_.end(), true) : nullptr;
    case FocusQuery::First: return FirstOf(items_.begin(), items_.end(), false);
    case FocusQuery::Last: return FirstOf(items_.rbegin(), items_.rend(), false);
    case FocusQuery::LastEnabled: return FirstOf(items_.rbegin(), items_.rend(), true);
    case FocusQuery::FirstEnabled: return FirstOf(items_.begin(), items_.end(), true);
    case FocusQuery::Focused: return focused_;
  }
  return nullptr;
}

CViewElement* CFocusList::FirstKeyTarget() const {
  const auto focused = Find(focused_);
  if (!focused_->ForwardsKeys() || focused == items_.end()) return focused_;
  CViewElement* next = FirstOf(focused + 1, items_.end(), false);
  return next ? next : focused_.Get();
}

void CFocusList::OnKey(KEY_ACTION action) {
  if (!focused_) {
    if (CViewElement* page = CCompositor::GetInstance().GetPageElement()) page->OnKey(action);
    return;
  }
  Ref node = focused_.Get();
  bool used = FirstKeyTarget()->OnKey(action);
  while (!used && (node = node->GetParent())) used = node->OnKey(action);
}

}  // namespace qx
