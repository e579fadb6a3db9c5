/*
 * Ties a box to the content element inside it and turns the left button into gestures. A change of
 * size or of an inset resizes the content, while Draw composes the box from the stored style and
 * the element's flags. A press begins the tracker that the drag mode names and the release ends
 * it, so the mode has to stay the same between the two.
 */
#include "toolkit/widgets/box_view.h"

#include <utility>

#include "toolkit/widgets/box_painter.h"

namespace qx {

CBoxView::CBoxView(CViewElement* parent)
    : CElementController(parent), content_(CViewElement::Create(GetElement())) {
  CViewElement* element = GetElement();
  dragTracker_.SetTarget(element);
  resizeTracker_.SetTarget(element);
  kineticScroller_.GetTracker().SetTarget(element);
  content_->SetClipChildren(true);
  content_->SetPosition(inset_);
  element->SetHasContent(true);
  // Comes last, when the trackers and the content are set up, since the parent may act on the
  // element at once.
  if (parent) parent->AddChild(element);
}

void CBoxView::SetInsetX(int inset) {
  inset_.x = inset;
  GetElement()->SetAlignmentOffsetX(inset);
  content_->SetAlignmentOffsetX(inset);
  content_->SetX(inset);
  // An element without a width has no content to size yet. The call is virtual, so derived classes
  // resize their own parts as well.
  if (GetElement()->GetWidth() > 0) OnWidthChanged();
}

void CBoxView::SetInsetY(int inset) {
  inset_.y = inset;
  GetElement()->SetAlignmentOffsetY(inset);
  content_->SetAlignmentOffsetY(inset);
  content_->SetY(inset);
  if (GetElement()->GetHeight() > 0) OnHeightChanged();
}

void CBoxView::Draw(CSurface& surface) {
  const CViewElement* element = GetElement();
  // With a margin of 10 the box shrinks by 10 on each side and the blur radius is 8; the 9 rings
  // of a square box then end one pixel inside the element. A margin of 2 or less leaves no shadow.
  PaintBox(surface, {.area = Rect::At({}, element->GetSize()).Grown(-shadowMargin_),
                     .cornerRadius = cornerRadius_,
                     .blurRadius = shadowMargin_ - 2,
                     .shadow = element->HasBoxShadow() ? shadowColor_ : kTransparent,
                     .frame = element->HasBoxOutline() ? frameColor_ : kTransparent,
                     .fill = element->HasBoxFill() ? fillColor_ : kTransparent});
}

void CBoxView::OnLeftDown(const PointerEvent& event) {
  switch (dragMode_) {
    case DragMode::Move:
      // An inactive (grayed) element stays where it is, and neither the press nor its release
      // goes on to the parent, which would take it for a finished move.
      pressRefused_ = !GetElement()->IsActive();
      if (pressRefused_) return;
      GetElement()->BringToFront();
      dragTracker_.Begin();
      break;
    case DragMode::Resize: resizeTracker_.Begin(); break;
    case DragMode::Kinetic: kineticScroller_.BeginDrag(); break;
    case DragMode::None: CElementController::OnLeftDown(event); break;
  }
}

void CBoxView::OnLeftUp(const PointerEvent& event) {
  switch (dragMode_) {
    case DragMode::Move:
      // A refused press never began the tracker, so there is nothing to end. The exchange also
      // clears the flag for the next press.
      if (std::exchange(pressRefused_, false)) return;
      dragTracker_.End();
      CElementController::OnLeftUp(event);
      break;
    case DragMode::Resize: resizeTracker_.End(); break;
    case DragMode::Kinetic: kineticScroller_.StartFling(); break;
    case DragMode::None: CElementController::OnLeftUp(event); break;
  }
}

void CBoxView::OnWidthChanged() {
  // A width of 50 with insets of 30 would come to -10, hence the floor of 0.
  content_->SetWidth(std::max(0, GetElement()->GetWidth() - 2 * inset_.x));
}

void CBoxView::OnHeightChanged() {
  content_->SetHeight(std::max(0, GetElement()->GetHeight() - 2 * inset_.y));
}

}  // namespace qx
