#include "toolkit/elements/child_index.h"

#include <algorithm>

#include "toolkit/elements/view_element.h"

namespace qx {

auto CChildIndex::Find(const CViewElement& parent, int top, int bottom) -> Run {
  if (stale_) Rebuild(parent);
  if (!ordered_) return {parent.GetFirstChild(), parent.GetLastChild()};
  return RunOf(Band(top, bottom));
}

auto CChildIndex::Sweep(const CViewElement& parent, int top, int bottom) -> Run {
  if (stale_) Rebuild(parent);
  const bool walkAll = !ordered_ || surfacesOutside_;
  surfacesOutside_ = false;
  if (!ordered_) return {parent.GetFirstChild(), parent.GetLastChild()};

  const Span band = Band(top, bottom);
  const Span swept = std::exchange(swept_, band);
  if (walkAll) return {parent.GetFirstChild(), parent.GetLastChild()};
  for (size_t i = swept.begin; i < swept.end; ++i) {
    if (i < band.begin || i >= band.end) children_[i]->DropSurface();
  }
  return RunOf(band);
}

// Both edges grow down the list, so the children that reach the band are one span of it.
auto CChildIndex::Band(int top, int bottom) const -> Span {
  const auto first = std::ranges::partition_point(
      children_, [top](const CViewElement* child) { return child->GetBounds().bottom < top; });
  const auto end = std::ranges::partition_point(
      first, children_.end(),
      [bottom](const CViewElement* child) { return child->GetBounds().top <= bottom; });
  return {static_cast<size_t>(first - children_.begin()),
          static_cast<size_t>(end - children_.begin())};
}

auto CChildIndex::RunOf(Span span) const -> Run {
  if (span.begin == span.end) return {};
  return {children_[span.begin], children_[span.end - 1]};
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
  swept_ = {};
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
