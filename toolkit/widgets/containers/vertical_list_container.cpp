#include "toolkit/widgets/containers/vertical_list_container.h"

namespace qx {

CVerticalListContainer::CVerticalListContainer(CViewElement* parent)
    : CScrollingContainer(parent, Orientation::Vertical, AxisMode::Vertical),
      layout_(MakeRef<CDeferredLinearLayout>(Orientation::Vertical)) {
  SetDescriptor(kClassTag);
  List()->SetLayoutManager(layout_);
}

void CVerticalListContainer::ApplyProperties(const PropertyList& properties) {
  CScrollingContainer::ApplyProperties(properties);
  if (const auto edges = properties.Get(Property::Edges)) {
    leavesAtEnds_ = *edges == EdgePolicy::WrapWhenTopLevel;
  }
  layout_->SetStartOffset(ScaleX(Style().layout.startOffset));
  layout_->SetGap(ScaleX(Style().layout.gap));
  layout_->Relayout(List());
}

bool CVerticalListContainer::OnKeyAction(KEY_ACTION action) {
  switch (action) {
    case KEY_ACTION::Up: return StepRow(Step::Backward);
    case KEY_ACTION::Down: return StepRow(Step::Forward);
    case KEY_ACTION::PageUp: StepPage(Step::Backward); break;
    case KEY_ACTION::PageDown: StepPage(Step::Forward); break;
    case KEY_ACTION::Home: MoveFocusTo(ScrollToEnd(Step::Backward)); break;
    case KEY_ACTION::End: MoveFocusTo(ScrollToEnd(Step::Forward)); break;
    case KEY_ACTION::HighlightLastRow:
      if (const Ref last = ScrollToEnd(Step::Forward)) {
        last->SetFocus();
        last->KillFocus();
      }
      break;
    default: return false;
  }
  return true;
}

void CVerticalListContainer::OnNotify(Notify code) {
  CViewElement* element = GetElement();
  switch (code) {
    case Notify::ChildrenReordered: RestoreSiblingOrder(element); return element->MarkDirty();
    case Notify::FocusMoved:
      if (IsDescendant(gFocusedElement, List())) {
        ShowTopOf(gFocusedElement, gFocusedElement->GetHeight(), ScrollMargin());
      }
      return;
    case Notify::FocusGained: RememberFocusedChild(element); return element->UpdateHighlight();
    case Notify::FocusLost: return;
    default:
      if (const auto key = KeyOfMessage(code); !key || !OnKeyAction(*key))
        element->SendMessage(code);
  }
}

void CVerticalListContainer::ShowTopOf(const CViewElement* element, int height, int margin) {
  Settle();
  const Rect viewport = Viewport()->GetBounds();
  const int top = element->GetAbsoluteY();
  if (top + height > viewport.bottom) {
    ScrollIntoView(List(), element, Viewport(), margin + height - element->GetHeight(),
                   ScrollEdge::End);
  } else if (top < viewport.top) {
    ScrollIntoView(List(), element, Viewport(), margin, ScrollEdge::Start);
  }
}

int CVerticalListContainer::HiddenLength(Step side) {
  Settle();
  return side == Step::Backward ? -List()->GetY()
                                : List()->GetY() + List()->GetHeight() - Viewport()->GetHeight();
}

CViewElement* CVerticalListContainer::VisibleRowAtEnd(Step side) const {
  const bool first = side == Step::Backward;
  CViewElement* row = first ? List()->GetFirstChild() : List()->GetLastChild();
  while (row && !row->IsVisible()) row = first ? row->GetNextSibling() : row->GetPreviousSibling();
  return row;
}

// Past the last row that takes the focus the list still scrolls, to show the rows that do not.
bool CVerticalListContainer::StepRow(Step step) {
  const CViewElement* current = GetElement()->GetRememberedChild();
  if (!current || RevealAndFocus(FocusableBeside(current, step))) return true;
  if (leavesAtEnds_ && HiddenLength(step) <= 0) return false;
  MoveFocusTo(ScrollToEnd(step));
  return true;
}

CViewElement* CVerticalListContainer::ScrollToEnd(Step side) {
  Settle();
  CViewElement* row = VisibleRowAtEnd(side);
  if (!row) return nullptr;
  const bool first = side == Step::Backward;
  if (List()->GetHeight() > Viewport()->GetHeight()) {
    ScrollIntoViewAnimated(List(), row, Viewport(), ScaleX(Style().layout.gap),
                           Orientation::Vertical, first ? ScrollEdge::Start : ScrollEdge::End);
  }
  return first ? CViewElement::NextFocusable(row) : CViewElement::PreviousFocusable(row);
}

void CVerticalListContainer::StepPage(Step step) {
  const int hidden = HiddenLength(step);
  if (hidden <= 0) return;
  const int distance = std::min(hidden, PageLength(step));
  List()->SetY(List()->GetY() + (step == Step::Backward ? distance : -distance));
  FocusFirstRowInView();
}

// A whole viewport, less the visible part of a row that its edge cuts, so that this row comes
// fully into view.
int CVerticalListContainer::PageLength(Step step) const {
  const Rect viewport = Viewport()->GetBounds();
  const int edge = step == Step::Backward ? viewport.top : viewport.bottom;
  const CChildIndex::Run cut = List()->FindChildren(edge, edge);
  for (const CViewElement* row = cut.first; row; row = row->GetNextSibling()) {
    const Rect bounds = row->GetBounds();
    const int length =
        step == Step::Backward ? viewport.bottom - bounds.bottom : bounds.top - viewport.top;
    if (row->IsVisible() && bounds.top < edge && bounds.bottom > edge && length > 0) return length;
    if (row == cut.last) break;
  }
  return viewport.Height();
}

// The rows before the viewport are passed over by their position.
void CVerticalListContainer::FocusFirstRowInView() {
  const Rect viewport = Viewport()->GetBounds();
  CViewElement* first = List()->FindChildren(viewport.top, viewport.bottom).first;
  for (CViewElement* row = first; row; row = row->GetNextSibling()) {
    if (!row->IsVisible() || row->GetBounds().bottom <= viewport.top) continue;
    CViewElement* item = CViewElement::NextFocusable(row);
    if (!item || item->GetAbsoluteY() >= viewport.bottom) return;
    if (item->GetAbsoluteY() > viewport.top) {
      MoveFocusTo(item);
      return;
    }
  }
}

}  // namespace qx
