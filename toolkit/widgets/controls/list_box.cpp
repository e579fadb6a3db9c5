#include "toolkit/widgets/controls/list_box.h"

#include "toolkit/desktop/deferred_updates.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/desktop/desktop_host.h"
#include "toolkit/text/text_view.h"
#include "toolkit/widgets/controls/option_markup.h"
#include "toolkit/widgets/layouts/linear_layout.h"
#include "toolkit/widgets/navigation.h"
#include "toolkit/widgets/scroll_view.h"

namespace qx {

bool gPopupActive = false;
int16_t gListPopupIndex = 0;
bool gListPopupChosen = false;

namespace {

constexpr int kTextX = 10;            // From the row's left edge, and as much again at its right.
constexpr int kListRoom = 8;          // Added to the rows' height.
constexpr int kScrollViewMargin = 4;  // Less than the content's width.
constexpr size_t kOptionsWithMarker = 3;

using namespace Property;

}  // namespace

CListBox::CListBox(CViewElement* parent)
    : CControl(parent),
      scrollView_(CreateController<CScrollView>(GetContentElement(), AxisMode::Vertical)),
      rowContainer_(CViewElement::Create(scrollView_->GetElement())),
      layout_(MakeRef<CDeferredLinearLayout>(Orientation::Vertical)) {
  rowContainer_->SetLayoutManager(layout_);
  scrollView_->SetContent(rowContainer_);
  CViewElement* outer = GetElement();
  outer->SetBoxFill(true);
  outer->SetBoxOutline(true);
  outer->SetBoxShadow(true);
  SetFrameColor(kWhite);
  SetFillColor(kBlack);
  // Until a style says otherwise the list stays black in every look, and its text light.
  Style().fill = {kBlack, kBlack, kBlack, kBlack, kBlack};
  Style().text.normal = kWhite;
}

void CListBox::ApplyProperties(const PropertyList& properties) {
  CControl::ApplyProperties(properties);
  properties.Read(FitRows, fitRows_);
  properties.Read(CloseOnOutsideRelease, closeOnOutsideRelease_);
  properties.Read(RowWordBreak, rowWordBreak_);
  WidgetStyle& style = Style();
  properties.Read(ListTextColor, style.text.normal);
  properties.Read(ListBackground, style.background.normal);
  properties.Read(ListFocusTextColor, style.text.focus);
  properties.Read(ListFocusBackground, style.background.focus);
  properties.Read(ListHoverTextColor, style.text.hover);
  properties.Read(ListHoverBackground, style.background.hover);
  if (const auto thumb = properties.Get(ScrollThumbColor)) scrollView_->SetThumbColor(*thumb);
  if (const auto frame = properties.Get(ListFrameColor)) {
    style.frame = {*frame, *frame, *frame, *frame, *frame};
    SetFrameColor(*frame);
  }
  properties.Read(RowTextColor, rowColors_.text.normal);
  properties.Read(RowFocusTextColor, rowColors_.text.focus);
  properties.Read(RowHoverTextColor, rowColors_.text.hover);
  properties.Read(RowHoverFocusTextColor, rowColors_.text.hoverFocus);
  properties.Read(RowBackground, rowColors_.background.normal);
  properties.Read(RowFocusBackground, rowColors_.background.focus);
  properties.Read(RowHoverBackground, rowColors_.background.hover);
  properties.Read(RowHoverFocusBackground, rowColors_.background.hoverFocus);
  properties.Read(RowMark, rowMark_);
  properties.Read(RowHotMark, rowHotMark_);
}

int CListBox::TextWidth(int rowWidth) const {
  return rowWidth - kTextX - (HasRowMarks() ? HotZone::kClickWidth : 0);
}

bool CListBox::HasHiddenOption() const {
  const OptionList* list = GetValueRecord<OptionList>();
  return list && list->options.size() == kOptionsWithMarker && list->options.back() &&
         HasOptionMarkup(*list->options.back());
}

int CListBox::OptionCount() const {
  const OptionList* list = GetValueRecord<OptionList>();
  if (!list) return 0;
  return static_cast<int>(list->options.size()) - (HasHiddenOption() ? 1 : 0);
}

void CListBox::SetValueRecord(ValueRecord record) {
  CControl::SetValueRecord(std::move(record));
  const OptionList* list = GetValueRecord<OptionList>();
  if (!list) return;

  const int count = OptionCount();
  // Rows beyond a shorter list would go on reporting indexes past its end.
  while (GetRowCount() > count) {
    rowContainer_->RemoveChild(rows_.back()->GetElement());
    rows_.pop_back();
  }
  while (GetRowCount() < count) rows_.push_back(MakeRow(GetRowCount()));
  for (int i = 0; i < count; ++i) ShowOption(rows_[i], list->options[i]);

  rowsPerPage_ = std::min(kRowsPerPage, count);
  selected_ = std::clamp(selected_, 0, std::max(Last(), 0));
  highlighted_ = std::clamp(highlighted_, 0, std::max(Last(), 0));
  FitHeightToRows();
}

CListItem* CListBox::MakeRow(uint32_t index) {
  auto* row = CreateController<CListItem>(rowContainer_, rowContainer_->GetWidth());
  rowContainer_->AddChild(row->GetElement());
  Style().ApplyFontTo(row->GetTextView());
  row->SetClickHandler(
      MakeRef<CClickHandler>(this,
                             [](CWidget& owner, uint32_t argument) {
                               static_cast<CListBox&>(owner).OnRowClicked(argument);
                             }),
      index);
  if (HasRowMarks()) {
    row->SetMark(rowMark_, rowHotMark_,
                 MakeRef<CClickHandler>(this, [](CWidget& owner, uint32_t argument) {
                   static_cast<CListBox&>(owner).OnRowMarkClicked(argument);
                 }));
  }
  return row;
}

// The row's own colours where the list gives them, else the list box's.
void CListBox::StyleRow(CListItem* row) const {
  const WidgetStyle& own = Style();
  WidgetStyle& style = row->Style();
  for (const Look look : {Look::Normal, Look::Focus, Look::Hover, Look::HoverFocus}) {
    const Color text = rowColors_.text[look];
    const Color background = rowColors_.background[look];
    style.text[look] = text != kTransparent ? text : own.text[look];
    style.background[look] = background != kTransparent ? background : own.background[look];
  }
  if (own.text.grayed != kTransparent) style.text.grayed = own.text.grayed;
}

void CListBox::ShowOption(CListItem* row, const std::optional<std::u16string>& option) {
  StyleRow(row);
  CViewElement* text = row->GetChildHost();
  text->SetFitHeight(true);
  text->SetWidth(TextWidth(rowContainer_->GetWidth()));
  row->SetValueKind(VALUE_KIND::Text);
  row->GetTextView()->SetWordBreak(rowWordBreak_);
  const std::u16string_view shown = option ? std::u16string_view(*option) : u"";
  if (const auto markup = ParseRowMarkup(shown)) {
    row->Style().text.normal = markup->text;
    row->Style().background.normal = markup->background;
    row->SetValueData(std::u16string(markup->shown));
  } else {
    row->SetValueData(std::u16string(shown));
  }
  text->SetX(kTextX);
  row->UpdateVisualState();
}

void CListBox::FitHeightToRows() {
  if (!fitRows_) return;
  int height = 0;
  for (int i = 0; i < rowsPerPage_; ++i) height += rows_[i]->GetChildHost()->GetHeight();
  if (height > 0) GetElement()->SetHeight(height + kListRoom);
}

void CListBox::SetValueData(WidgetValue value, uint32_t size) {
  // A hidden one-of is given no data, and must keep what it shows.
  if (!value) return;
  CControl::SetValueData(std::move(value), size);
  if (GetValueKind() != VALUE_KIND::Choice) return;
  const int index = static_cast<int16_t>(GetValueData().Number());
  if (index < 0 || index >= GetRowCount()) return;
  selected_ = index;
  // A list that shows its mark keeps it on the choice while its value is read again.
  if (highlighted_ < GetRowCount() && rows_[highlighted_]->IsFocused()) return MoveTo(selected_);
  if (highlighted_ < GetRowCount()) rows_[highlighted_]->OnKillFocus();
  highlighted_ = selected_;
}

void CListBox::HighlightSelected() {
  if (rows_.empty()) return;
  MoveTo(selected_);
  Reveal(selected_);
}

void CListBox::RevealSelected() {
  if (!rows_.empty()) Reveal(selected_);
}

void CListBox::OnRowClicked(uint32_t index) {
  if (!HasCallback() || !IsInputEnabled()) return;
  gListPopupIndex = static_cast<int16_t>(index);
  if (gPopupActive) {
    gListPopupChosen = true;
    return CDesktop::GetInstance().ExitModal();
  }
  Report(WIDGET_EVENT::Activate, index);
}

void CListBox::OnRowMarkClicked(uint32_t index) {
  const Ref keepAlive(this);
  markChosen_ = true;
  OnRowClicked(index);
  markChosen_ = false;
}

void CListBox::OnOtherReleased(const PointerEvent& /*event*/) {
  if (closeOnOutsideRelease_ && HasCallback() && IsInputEnabled()) Report(WIDGET_EVENT::Cancel);
}

void CListBox::MoveTo(int index) {
  if (highlighted_ >= 0 && highlighted_ < GetRowCount()) rows_[highlighted_]->OnKillFocus();
  highlighted_ = index;
  rows_[highlighted_]->OnSetFocus();
}

void CListBox::Refresh(int index) {
  rows_[index]->UpdateVisualState();
}

void CListBox::Reveal(int index) {
  scrollView_->StopGlide();
  FinishScroll();
  CDeferredUpdateList::GetInstance().Run();
  const CViewElement* viewport = scrollView_->GetElement();
  const CViewElement* row = rows_[index]->GetChildHost();
  if (const auto edge = EdgeCrossed(row, viewport, Orientation::Vertical)) {
    ScrollIntoViewAnimated(rowContainer_, row, viewport, 0, Orientation::Vertical, *edge);
  }
}

std::optional<int> CListBox::FirstHidden(int step) {
  scrollView_->StopGlide();
  FinishScroll();
  CDeferredUpdateList::GetInstance().Run();
  const Rect view = scrollView_->GetElement()->GetBounds();
  for (int i = highlighted_; i >= 0 && i <= Last(); i += step) {
    const Rect row = rows_[i]->GetChildHost()->GetBounds();
    if (step < 0 ? row.top < view.top : row.bottom > view.bottom) return i;
  }
  return std::nullopt;
}

// "+" and "-" report at once, even from a list whose input is off, such as a closed drop-down's.
void CListBox::StepChoice(int step) {
  const int count = GetRowCount();
  if (count == 0) return;
  const int next = (highlighted_ + step + count) % count;
  MoveTo(next);
  selected_ = next;
  const Ref keepAlive(this);
  const bool wasEnabled = IsInputEnabled();
  SetInputEnabled(true);
  rows_[next]->Activate();
  SetInputEnabled(wasEnabled);
}

void CListBox::Cancel() {
  const Ref keepAlive(this);
  if (HasCallback() && IsInputEnabled()) Report(WIDGET_EVENT::Cancel);
  if (rows_.empty()) return;
  MoveTo(std::min(selected_, Last()));
}

bool CListBox::OnKeyAction(KEY_ACTION action) {
  const bool empty = rows_.empty();
  switch (action) {
    case KEY_ACTION::Up:
      if (empty) return true;
      if (highlighted_ > 0) MoveTo(highlighted_ - 1);
      Refresh(highlighted_);
      Reveal(highlighted_);
      return true;
    case KEY_ACTION::Down:
      if (empty) return true;
      if (highlighted_ < Last()) MoveTo(highlighted_ + 1);
      Refresh(highlighted_);
      Reveal(highlighted_);
      return true;
    case KEY_ACTION::PageUp:
    case KEY_ACTION::PageDown: {
      if (empty || HasHiddenOption()) return true;
      const int step = action == KEY_ACTION::PageUp ? -1 : 1;
      if (step < 0 && highlighted_ == 0) return true;
      if (const auto hidden = FirstHidden(step)) {
        MoveTo(std::clamp(*hidden + step * (rowsPerPage_ - 1), 0, Last()));
        Reveal(highlighted_);
      }
      return true;
    }
    case KEY_ACTION::Home:
    case KEY_ACTION::End:
      if (empty) return true;
      MoveTo(action == KEY_ACTION::Home ? 0 : Last());
      Reveal(highlighted_);
      return true;
    case KEY_ACTION::Tab: return CControl::OnKeyAction(action);
    case KEY_ACTION::Enter:
      if (!empty) rows_[highlighted_]->Activate();
      return true;
    case KEY_ACTION::Plus: StepChoice(1); return true;
    case KEY_ACTION::Minus: StepChoice(-1); return true;
    case KEY_ACTION::Escape: Cancel(); return true;
    default: return false;
  }
}

void CListBox::SetState(WIDGET_STATE state) {
  CControl::SetState(state);
  const WIDGET_STATE rows = state == WIDGET_STATE::Grayed ? state : WIDGET_STATE::Normal;
  for (CListItem* row : rows_) row->SetState(rows);
}

void CListBox::OnSetFocus() {
  CControl::OnSetFocus();
  if (!rows_.empty()) rows_[highlighted_]->OnSetFocus();
}

void CListBox::OnKillFocus() {
  CControl::OnKillFocus();
  if (!rows_.empty()) rows_[highlighted_]->OnKillFocus();
}

void CListBox::OnWidthChanged() {
  CControl::OnWidthChanged();
  const int width = GetContentElement()->GetWidth() - kScrollViewMargin;
  scrollView_->GetElement()->SetPosition({1, GetShadowMargin()});
  scrollView_->GetElement()->SetWidth(width);
  rowContainer_->SetWidth(width);
  for (CListItem* row : rows_) {
    row->GetElement()->SetWidth(width);
    row->GetChildHost()->SetWidth(TextWidth(width));
  }
}

void CListBox::OnHeightChanged() {
  CControl::OnHeightChanged();
  scrollView_->GetElement()->SetPosition({1, GetShadowMargin()});
  scrollView_->GetElement()->SetHeight(GetContentElement()->GetHeight() - 2 * GetShadowMargin());
}

}  // namespace qx
