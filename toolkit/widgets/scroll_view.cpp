#include "toolkit/widgets/scroll_view.h"

#include "toolkit/desktop/desktop.h"
#include "toolkit/widgets/navigation.h"

namespace qx {
namespace {

constexpr int kThumbInset = 10;  // From the viewport's right edge to the thumb's left one.
constexpr int kThumbWidth = 3;
// A long content's thumb stays long enough to be seen and grabbed.
constexpr int kShortestThumb = 24;

// Content that is one pixel too large must not be given the value that means "no limit".
int LowestPosition(int viewportLength, int contentLength) {
  const int lowest = viewportLength - contentLength;
  return lowest == DragLimits::kNone ? 0 : std::min(lowest, 0);
}

}  // namespace

CScrollView::CScrollView(CViewElement* parent, AxisMode mode)
    : CElementController(parent), scroller_(mode) {
  GetElement()->SetClipChildren(true);
  GetElement()->SetAcceptsPointer(true);
  parent->AddChild(GetElement());
}

void CScrollView::SetContent(CViewElement* content) {
  content_ = content;
  scroller_.GetTracker().SetTarget(content);
  content->AddListener(&contentResized_, kWidthChanged | kHeightChanged);
  content->AddListener(&contentMoved_, kYChanged);

  // As an element of its own the thumb needs no pixels, where painting it would take a surface of
  // the viewport's size and repaint that at every scroll.
  thumb_ = CViewElement::Create(GetElement());
  thumb_->SetBackgroundColor(thumbColor_);
  UpdateScrollRange();
}

void CScrollView::SetThumbColor(Color color) {
  thumbColor_ = color;
  if (thumb_) thumb_->SetBackgroundColor(color);
}

void CScrollView::UpdateScrollRange() {
  if (!content_) return;
  CDragTracker& tracker = scroller_.GetTracker();
  const Point lowest{LowestPosition(GetElement()->GetWidth(), content_->GetWidth()),
                     LowestPosition(GetElement()->GetHeight(), content_->GetHeight())};
  const Point before = tracker.GetLimits().minimum;
  tracker.SetLimits({.minimum = lowest, .maximum = {0, 0}});

  // Content that has shrunk must not stay scrolled out of sight.
  if (lowest.x > before.x && content_->GetX() < lowest.x) content_->SetX(lowest.x);
  if (lowest.y > before.y && content_->GetY() < lowest.y) content_->SetY(lowest.y);
  ShowThumb();
}

Rect CScrollView::GetThumb() const {
  if (!content_ || scroller_.GetTracker().GetAxisMode() != AxisMode::Vertical) return {};
  const int64_t viewport = GetElement()->GetHeight();
  const int64_t content = content_->GetHeight();
  if (content <= viewport || viewport <= 0) return {};
  const int64_t share = viewport - (content - viewport) * viewport / content;
  const int length = std::max<int64_t>(share, std::min<int64_t>(kShortestThumb, viewport));
  // A thumb longer than its share travels the shorter rest of the track.
  const int64_t travel = -content_->GetY() * (viewport - length) / (content - viewport);
  const int top = std::clamp<int64_t>(travel, 0, viewport - length);
  return Rect::At({GetElement()->GetWidth() - kThumbInset, top}, {kThumbWidth, length});
}

void CScrollView::ShowThumb() {
  const Rect thumb = GetThumb();
  thumb_->SetPosition(thumb.Origin());
  thumb_->SetSize(thumb.GetSize());
}

void CScrollView::OnLeftDown(const PointerEvent& /*event*/) {
  // The event's position is relative to the row that was pressed, not to the viewport.
  const Point pointer = CDesktop::GetInstance().GetPointerPosition();
  const Rect thumb = GetThumb();
  const Rect grip = thumb.Moved(GetElement()->GetAbsoluteX() + 1, GetElement()->GetAbsoluteY() + 1);
  const int travel = GetElement()->GetHeight() - thumb.Height();
  scroller_.GetTracker().SetThumbDrag(grip.Contains(pointer) ? travel : 0);
  scroller_.BeginDrag();
}

void CScrollView::OnLeftUp(const PointerEvent& event) {
  scroller_.StartFling();
  CElementController::OnLeftUp(event);
}

void CScrollView::OnNotify(Notify code) {
  if (KeyOfMessage(code) || code == Notify::ChildrenReordered || code == Notify::FocusMoved ||
      code == Notify::FocusGained || code == Notify::FocusLost) {
    GetElement()->SendMessage(code);
  }
}

}  // namespace qx
