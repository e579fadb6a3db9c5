#include "toolkit/elements/child_index.h"

#include <algorithm>

#include "toolkit/elements/view_element.h"

namespace qx {

auto CChildIndex::Find(const CViewElement& parent, int top, int bottom) -> Run {
  if (stale_) Rebuild(parent);
  if (!ordered_) return {parent.GetFirstChild(), parent.GetLastChild()};
  // Both edges grow down the list, so the children that reach the band are one run of it.
  const auto first = std::ranges::partition_point(
      children_, [top](const CViewElement* child) { return child->GetBounds().bottom < top; });
  const auto end = std::ranges::partition_point(
      first, children_.end(),
      [bottom](const CViewElement* child) { return child->GetBounds().top <= bottom; });
  if (first == end) return {};
  return {*first, *(end - 1)};
}

// A child placed from anything but the parent moves on its own, and a backdrop blur reaches the
// whole screen from wherever its element lies: either leaves the children unordered.
bool CChildIndex::Follows(const CViewElement& parent, const CViewElement& child) const {
  if (child.GetPositionReference() != &parent || child.HasBackdropBlur()) return false;
  if (children_.empty()) return true;
  const Rect bounds = child.GetBounds();
  const Rect previous = children_.back()->GetBounds();
  return bounds.top >= previous.top && bounds.bottom >= previous.bottom;
}

void CChildIndex::Rebuild(const CViewElement& parent) {
  stale_ = false;
  ordered_ = false;
  children_.clear();
  size_t count = 0;
  for (const CViewElement* child = parent.GetFirstChild(); child; child = child->GetNextSibling())
    ++count;
  if (count < kLeastChildren) return;

  for (CViewElement* child = parent.GetFirstChild(); child; child = child->GetNextSibling()) {
    if (child->IsVisible() && !Follows(parent, *child)) return children_.clear();
    if (child->IsVisible()) children_.push_back(child);
  }
  ordered_ = true;
}

}  // namespace qx
