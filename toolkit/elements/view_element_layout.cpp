// An element's position and size, and how they follow from its parent and its children.
#include "toolkit/desktop/compositor.h"
#include "toolkit/elements/element_controller.h"
#include "toolkit/elements/surface.h"

namespace qx {
namespace {

// Layouts settle in two or three passes; this only ends one that never would.
constexpr int kMaxLayoutPasses = 16;

// A subtree up to this size, such as a row, is placed on the screen at once when it moves. A larger
// one, such as a long list, leaves every position to be worked out again when next asked for.
constexpr size_t kPlacedAtOnce = 64;

int AlignedPosition(Alignment alignment, int offset, int extent, int parentExtent) {
  if (alignment == Alignment::Centre) return (parentExtent - extent) / 2;
  return alignment == Alignment::End ? parentExtent - offset - extent : offset;
}

// How far the span from `start` to `end` has to move to lie inside the other one.
int Overflow(int start, int end, int roomStart, int roomEnd) {
  if (start < roomStart) return roomStart - start;
  return end > roomEnd ? roomEnd - end : 0;
}

}  // namespace

uint64_t CViewElement::placements_ = 1;

void CViewElement::SetX(int x) {
  Move(position_.x, x, kXChanged, &CElementController::OnXChanged);
}

void CViewElement::SetY(int y) {
  Move(position_.y, y, kYChanged, &CElementController::OnYChanged);
}

void CViewElement::SetWidth(int width) {
  Resize(size_.width, width, kWidthChanged, &CElementController::OnWidthChanged);
}

void CViewElement::SetHeight(int height) {
  Resize(size_.height, height, kHeightChanged, &CElementController::OnHeightChanged);
}

void CViewElement::SetPosition(Point position) {
  SetX(position.x);
  SetY(position.y);
}

void CViewElement::SetSize(Size size) {
  SetWidth(size.width);
  SetHeight(size.height);
}

void CViewElement::SetPositionReference(CViewElement* reference) {
  MovingSubtree()->InvalidateSubtree();
  positionReference_ = reference;
  ShowMoved();
  MarkDirty();
  SetPosition(position_);
}

void CViewElement::Move(int& coordinate, int value, ChangeMask change, OwnerCall tell) {
  const Ref keepAlive(this);
  const bool changed = coordinate != value;
  if (changed) {
    MovingSubtree()->InvalidateSubtree();
    coordinate = value;
    ShowMoved();
  }
  FireListeners(change);
  TellOwner(tell);
  if (changed) TellParentOfGeometry();
}

// Recursive along the position references, which are at most as many as the ancestors.
void CViewElement::Place() const {
  const Point origin = positionReference_ ? positionReference_->GetAbsolutePosition() : Point{};
  absolute_ = {origin.x + position_.x, origin.y + position_.y};
  placedAt_ = placements_;
}

// The siblings that count from the parent's child origin move with it.
CViewElement* CViewElement::MovingSubtree() {
  return parent_ && parent_->childOrigin_ == this ? parent_ : this;
}

// Whether the subtree is small enough to be placed at once, which it then is. Only an element
// placed from its parent can be placed before a sibling that it might count from.
bool CViewElement::PlaceSubtree() {
  size_t count = 0;
  for (CViewElement* node = this; node; node = NextInSubtree(node)) {
    if (++count > kPlacedAtOnce || (node != this && node->positionReference_ != node->parent_))
      return false;
    node->Place();
  }
  return true;
}

// What the move uncovers and what it brings into view are repainted.
void CViewElement::ShowMoved() {
  CViewElement* moved = MovingSubtree();
  if (!moved->PlaceSubtree()) ++placements_;
  MarkPlaceInParentChanged();
  if (parent_) parent_->ForgetSubtreeExtent();
  moved->InvalidateSubtree();
  moved->RenderWhatCameIntoView();
}

void CViewElement::Resize(int& extent, int value, ChangeMask change, OwnerCall tell) {
  const Ref keepAlive(this);
  const bool changed = extent != value;
  if (changed) {
    InvalidateSubtree();
    extent = value;
    MarkPlaceInParentChanged();
    ForgetSubtreeExtent();
    surface_.reset();
    DropFlattened();
    InvalidateSubtree();
    Relayout();
    if (parent_) parent_->RunLayout();
    ApplyAlignment();
    MarkDirty();
  }
  FireListeners(change);
  TellOwner(tell);
  if (changed) TellParentOfGeometry();
  if (keepInsideScrollParent_) KeepInsideScrollParent();
}

void CViewElement::MarkPlaceInParentChanged() {
  if (parent_) parent_->childIndex_.MarkStale();
}

void CViewElement::TellParentOfGeometry() {
  if (parent_) parent_->OnChildGeometryChanged(!excludedFromLayout_);
}

void CViewElement::OnChildGeometryChanged(bool relayout) {
  FitToChildren();
  if (relayout) RunLayout();
}

void CViewElement::SetLayoutManager(Ref<CLayoutManager> manager) {
  if (!manager) return;
  layoutManager_ = std::move(manager);
  Relayout();
}

void CViewElement::RunLayout() {
  Relayout();
  FireListeners(kLayoutRan);
}

// Every child that a layout moves asks for the layout again. Running it there and then would nest
// as deep as the list is long, so it is repeated afterwards instead.
void CViewElement::Relayout() {
  if (!layoutManager_) return;
  layoutOutdated_ = true;
  if (layoutRunning_) return;
  const Ref keepAlive(this);
  const Ref manager = layoutManager_;
  layoutRunning_ = true;
  for (int pass = 0; layoutOutdated_ && pass < kMaxLayoutPasses; ++pass) {
    layoutOutdated_ = false;
    manager->Relayout(this);
  }
  layoutRunning_ = false;
}

void CViewElement::SetVisible(bool visible) {
  if (visible_ == visible) return;
  InvalidateSubtree();
  visible_ = visible;
  MarkPlaceInParentChanged();
  // The parent's extent leaves a hidden child out, so the child's own need not be known.
  if (parent_) parent_->ForgetSubtreeExtent();
  InvalidateSubtree();
  MarkDirty();
  Relayout();
  if (parent_) parent_->RunLayout();
}

void CViewElement::FitToChildren() {
  if (!fitBoth_ && !fitWidth_ && !fitHeight_) return;
  Size content;
  for (const CViewElement* child = firstChild_; child; child = child->nextSibling_) {
    if (!child->visible_) continue;
    content.width = std::max(content.width, child->position_.x + child->size_.width);
    content.height = std::max(content.height, child->position_.y + child->size_.height);
  }
  if ((fitBoth_ || fitWidth_) && content.width != size_.width) {
    SetWidth(content.width + leftPadding_ + rightPadding_);
  }
  if ((fitBoth_ || fitHeight_) && content.height != size_.height) SetHeight(content.height);
}

void CViewElement::SetHorizontalAlignment(Alignment alignment) {
  horizontalAlignment_ = alignment;
  ApplyAlignment();
}

void CViewElement::SetVerticalAlignment(Alignment alignment) {
  verticalAlignment_ = alignment;
  ApplyAlignment();
}

void CViewElement::ApplyAlignment() {
  for (Ref node(this); node; node = NextInSubtree(node)) node->AlignInParent();
}

void CViewElement::AlignInParent() {
  if (parent_ && horizontalAlignment_ != Alignment::None) {
    SetX(AlignedPosition(horizontalAlignment_, alignmentOffset_.x, size_.width,
                         parent_->size_.width));
  }
  if (parent_ && verticalAlignment_ != Alignment::None) {
    SetY(AlignedPosition(verticalAlignment_, alignmentOffset_.y, size_.height,
                         parent_->size_.height));
  }
}

CViewElement* CViewElement::GetScrollParent() const {
  for (CViewElement* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
    if (ancestor->clipChildren_) return ancestor;
  }
  return CCompositor::GetInstance().GetScreenRoot();
}

void CViewElement::KeepInsideScrollParent() {
  const CViewElement* scrollParent = GetScrollParent();
  if (!scrollParent) return;
  const Rect room = scrollParent->GetBounds();
  const Rect own = GetBounds();
  if (room.Contains(own)) return;
  SetPosition({position_.x + Overflow(own.left, own.right, room.left, room.right),
               position_.y + Overflow(own.top, own.bottom, room.top, room.bottom)});
}

}  // namespace qx
