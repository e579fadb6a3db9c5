#include "toolkit/widgets/containers/tree_node_container.h"

#include <algorithm>

#include "toolkit/desktop/focus_list.h"
#include "toolkit/text/text_view.h"
#include "toolkit/widgets/containers/vertical_list_container.h"
#include "toolkit/widgets/hot_zone.h"
#include "toolkit/widgets/layouts/tree_node_layout.h"
#include "toolkit/widgets/value_format.h"

namespace qx {
namespace {

constexpr int kHeaderHeight = 23;
constexpr Color kFocusTint = 0x55FFFFFF;
constexpr Color kHoverTint = 0x33FFFFFF;

// It grows with the title's text, which is scaled too.
int HeaderHeight() {
  return std::max(kHeaderHeight, ScaleY(kHeaderHeight));
}

void ShowRow(CViewElement* row, bool shown) {
  row->SetAcceptsPointer(shown);
  row->SetExcludedFromLayout(!shown);
  row->SetVisible(shown);
}

}  // namespace

// The header is made of small elements, because painting it would take a surface as large as the
// whole expanded node.
CTreeNodeContainer::CTreeNodeContainer(CViewElement* parent)
    : CFittingContainer(parent, MakeRef<CTreeNodeLayout>()),
      tint_(CreateBackdrop()),
      mark_(CreateBackdrop()),
      arrow_(CreateBackdrop()),
      title_(CreateController<CTextView>(GetChildHost())) {
  SetDescriptor(kClassTag);
  tint_->SetHeight(HeaderHeight());
  title_->SetTextSize(ScaleY(kDefaultTextSize));
  CViewElement* title = title_->GetElement();
  title->SetForegroundColor(kWhite);
  title->SetFitWidth(true);
  title->SetHeight(HeaderHeight());
}

void CTreeNodeContainer::ApplyProperties(const PropertyList& properties) {
  CFittingContainer::ApplyProperties(properties);
  CViewElement* title = title_->GetElement();
  if (const auto alignment = properties.Get(Property::TextAlignment)) {
    title->SetHorizontalAlignment(*alignment);
  }
  if (const auto alignment = properties.Get(Property::VerticalTextAlignment)) {
    title->SetVerticalAlignment(*alignment);
  }
  if (const auto fit = properties.Get(Property::FitBoth)) title->SetFitBoth(*fit);
  Style().ApplyFontTo(title_);

  properties.Read(Property::Expandable, expandable_);
  properties.Read(Property::CollapsedArrow, collapsedArrow_);
  properties.Read(Property::ExpandedArrow, expandedArrow_);
  properties.Read(Property::NodeMark, plainMark_);
  properties.Read(Property::NodeHotMark, hotMark_);
  UpdateVisualState();
}

void CTreeNodeContainer::SetValueData(WidgetValue value, uint32_t size) {
  CWidget::SetValueData(std::move(value), size);
  if (const auto text = FormatValueText(GetValueData(), GetValueKind())) title_->SetText(*text);
}

void CTreeNodeContainer::SetState(WIDGET_STATE state) {
  CWidget::SetState(state);
  ShowRow(GetElement(), IsNormal() && !FindEnclosing<CTreeNodeContainer>(GetElement()));
  Collapse();
}

void CTreeNodeContainer::SetExpanded(bool expanded) {
  for (CViewElement* row : Layout().GetItems()) {
    const auto* node = OwnerAs<CTreeNodeContainer>(row);
    if (row != title_->GetElement() && (!node || node->IsNormal())) ShowRow(row, expanded);
  }
  expanded_ = expanded;
  UpdateVisualState();
}

void CTreeNodeContainer::UpdateVisualState() {
  tint_->SetBackgroundColor(IsFocused() ? kFocusTint : IsHovered() ? kHoverTint : kTransparent);

  const bool marked = IsHovered() && plainMark_ != PictureId{} && hotMark_ != PictureId{};
  ShowInHeader(mark_, !marked ? PictureId{} : inHotZone_ ? hotMark_ : plainMark_);
  mark_->SetX(HotZone::MarkX(GetContentElement()->GetWidth(), mark_->GetWidth()));

  ShowInHeader(arrow_, !expandable_ ? PictureId{} : expanded_ ? expandedArrow_ : collapsedArrow_);
}

void CTreeNodeContainer::ShowInHeader(CViewElement* part, PictureId picture) {
  const bool shown = Style().image.normal.Sibling(picture).ShowOn(part);
  part->SetVisible(shown);
  if (!shown) return;
  part->SetSize(part->GetImageSize());
  part->SetY(HeaderHeight() / 2 - part->GetHeight() / 2);
}

void CTreeNodeContainer::OnWidthChanged() {
  const CViewElement* parent = GetElement()->GetParent();
  const int width = parent ? std::max(0, parent->GetWidth() - CTreeNodeLayout::kIndent) : 0;
  GetContentElement()->SetWidth(width);
  GetChildHost()->SetWidth(width);
  tint_->SetWidth(width);
}

void CTreeNodeContainer::OnClick(const PointerEvent& event) {
  if (event.x <= CTreeNodeLayout::kIndent) {
    if (expandable_) SetExpanded(!expanded_);
  } else if (HotZone({GetContentElement()->GetWidth(), HeaderHeight()}).TakesClick(event)) {
    FireActivate(kNodeMarkClicked);
  } else if (event.y > 0 && event.y <= HeaderHeight()) {
    Activate();
  }
}

void CTreeNodeContainer::OnPointerEnter(const PointerEvent& event) {
  if (!IsNormal()) return;
  const bool inZone = HotZone({GetContentElement()->GetWidth(), HeaderHeight()}).IsOnMark(event);
  if (std::exchange(inHotZone_, inZone) == inZone && IsHovered()) return;
  CWidget::OnPointerEnter(event);
  UpdateVisualState();
}

void CTreeNodeContainer::OnPointerLeave(const PointerEvent& event) {
  if (!IsNormal() && !IsHovered()) return;
  inHotZone_ = false;
  CWidget::OnPointerLeave(event);
  UpdateVisualState();
}

void CTreeNodeContainer::OnSetFocus() {
  CWidget::OnSetFocus();
  if (auto* list = FindEnclosing<CVerticalListContainer>(GetElement())) {
    list->ShowTopOf(GetElement(), HeaderHeight());
  }
  UpdateVisualState();
}

void CTreeNodeContainer::OnKillFocus() {
  CWidget::OnKillFocus();
  UpdateVisualState();
}

bool CTreeNodeContainer::OnKeyAction(KEY_ACTION action) {
  switch (action) {
    case KEY_ACTION::Left:
    case KEY_ACTION::Right:
      if (!expandable_) return CWidget::OnKeyAction(action);
      SetExpanded(action == KEY_ACTION::Right);
      break;
    case KEY_ACTION::Up: FocusNeighbour(Step::Backward); break;
    case KEY_ACTION::Down: FocusNeighbour(Step::Forward); break;
    case KEY_ACTION::PageUp: StepPage(Step::Backward); break;
    case KEY_ACTION::PageDown: StepPage(Step::Forward); break;
    case KEY_ACTION::Tab: GetElement()->SendMessage(Notify::Tab); break;
    case KEY_ACTION::Enter: Activate(); break;
    default: return false;
  }
  return true;
}

void CTreeNodeContainer::OnNotify(Notify code) {
  switch (code) {
    case Notify::ChildrenReordered: return RestoreSiblingOrder(GetElement());
    case Notify::Up: FocusNeighbour(Step::Backward); return;
    case Notify::Down: FocusNeighbour(Step::Forward); return;
    case Notify::FocusMoved:
    case Notify::Tab: return GetElement()->SendMessage(code);
    case Notify::Collapse: return OnExpandAll(false);
    case Notify::Expand: return OnExpandAll(true);
    case Notify::FocusGained: return RememberFocusedChild(GetElement());
    default: return;
  }
}

// The tree's first node scrolls into view and becomes the one that the focus returns to.
void CTreeNodeContainer::OnExpandAll(bool expanded) {
  CViewElement* element = GetElement();
  const auto* list = FindEnclosing<CVerticalListContainer>(element);
  if (list && list->VisibleRowAtEnd(Step::Backward) == element) {
    element->SetFocus();
    if (QueryFocus(FocusQuery::Focused) != element) element->KillFocus();
  }
  SetExpanded(expanded);
}

CTreeNodeContainer* CTreeNodeContainer::FirstReachable(const CViewElement* row, Step step) {
  for (; row; row = step == Step::Forward ? row->GetNextSibling() : row->GetPreviousSibling()) {
    auto* node = OwnerAs<CTreeNodeContainer>(row);
    if (node && node->IsNormal() && row->GetHeight() != 0) return node;
  }
  return nullptr;
}

// The first row that a walk in that direction meets; null while the rows do not show.
CTreeNodeContainer* CTreeNodeContainer::OutermostRow(Step step) const {
  if (!expandable_ || !expanded_) return nullptr;
  const CViewElement* host = GetChildHost();
  return FirstReachable(step == Step::Forward ? host->GetFirstChild() : host->GetLastChild(), step);
}

CTreeNodeContainer* CTreeNodeContainer::FindPreviousItem() const {
  CTreeNodeContainer* node = FirstReachable(GetElement()->GetPreviousSibling(), Step::Backward);
  if (!node) return FindEnclosing<CTreeNodeContainer>(GetElement());
  while (CTreeNodeContainer* last = node->OutermostRow(Step::Backward)) node = last;
  return node;
}

CTreeNodeContainer* CTreeNodeContainer::FindNextItem() const {
  if (CTreeNodeContainer* first = OutermostRow(Step::Forward)) return first;
  for (auto* node = this; node; node = FindEnclosing<CTreeNodeContainer>(node->GetElement())) {
    if (auto* next = FirstReachable(node->GetElement()->GetNextSibling(), Step::Forward))
      return next;
  }
  return nullptr;
}

CTreeNodeContainer* CTreeNodeContainer::FocusNeighbour(Step step) const {
  const Weak neighbour = step == Step::Forward ? FindNextItem() : FindPreviousItem();
  if (neighbour) MoveFocusTo(neighbour->GetElement());
  return neighbour;
}

auto CTreeNodeContainer::ShownRows(const CViewElement* rows) -> std::vector<ShownRow> {
  std::vector<ShownRow> shown;
  for (CTreeNodeContainer* node = FirstReachable(rows->GetFirstChild(), Step::Forward); node;
       node = node->FindNextItem()) {
    shown.push_back({node, node->GetElement()->GetAbsoluteY() - rows->GetAbsoluteY()});
  }
  return shown;
}

// Down, the row that the bottom edge cuts, or the first below it, comes to the top. Up, the row
// that the top edge cuts, or the first above it, comes to the bottom, and the top moves on to the
// start of a row.
int CTreeNodeContainer::PageTop(std::span<const ShownRow> shown, Step step, Span view) {
  const int header = HeaderHeight();
  if (step == Step::Forward) {
    const auto cut = std::ranges::find_if(
        shown, [&](const ShownRow& row) { return row.top + header > view.top + view.height; });
    return cut == shown.end() ? view.top : cut->top;
  }
  const auto above = std::find_if(shown.rbegin(), shown.rend(),
                                  [&](const ShownRow& row) { return row.top < view.top; });
  if (above == shown.rend()) return 0;
  const int top = above->top + header - view.height;
  const auto start =
      std::ranges::find_if(shown, [&](const ShownRow& row) { return row.top >= top; });
  return top > 0 && start != shown.end() ? start->top : top;
}

// The list scrolls by a page of whole rows from what it shows now, and the focus takes the last
// whole row in view going down, the first going up. With nothing hidden on that side (a tree
// shorter than the list, or the top of one) there is no page to go to, and the focus stays.
void CTreeNodeContainer::StepPage(Step step) {
  const Ref list = FindEnclosing<CVerticalListContainer>(GetElement());
  if (!list || list->HiddenLength(step) <= 0) return;
  CViewElement* rows = list->GetChildHost();
  const int height = rows->GetParent()->GetHeight();
  const auto shown = ShownRows(rows);
  if (shown.empty()) return;
  const int top = std::clamp(PageTop(shown, step, {-rows->GetY(), height}), 0,
                             std::max(0, rows->GetHeight() - height));
  rows->SetY(-top);

  const auto whole = [&](const ShownRow& row) {
    return row.top >= top && row.top + HeaderHeight() <= top + height;
  };
  const auto first = std::ranges::find_if(shown, whole);
  const auto last = std::find_if(shown.rbegin(), shown.rend(), whole);
  if (step == Step::Forward && last != shown.rend()) MoveFocusTo(last->node->GetElement());
  if (step == Step::Backward && first != shown.end()) MoveFocusTo(first->node->GetElement());
}

}  // namespace qx
