// The option list of a bound control as a column of rows in a scroll view. It keeps two indexes:
// the highlighted row, which the keys move, and the selected row, the current value. A chosen row
// is reported as Activate with its index. The drop-down uses one as its pop-up list.
//
// With row marks (RowMark, RowHotMark) each row shows a mark at its right edge while the pointer
// is over it. A click on the mark reports Activate with the row's index as well, and
// IsMarkChosen() tells the callback that it was the mark.
#pragma once

#include <vector>

#include "toolkit/widgets/controls/list_item.h"

namespace qx {

class CScrollView;
class CDeferredLinearLayout;

// Shared with the modal list pop-up: while it runs, a chosen row ends the modal loop with its index
// here instead of calling the callback.
extern bool gPopupActive;
extern int16_t gListPopupIndex;
extern bool gListPopupChosen;

class CListBox final : public CControl {
 public:
  explicit CListBox(CViewElement* parent);

  int GetSelectedIndex() const { return selected_; }
  int GetHighlightedIndex() const { return highlighted_; }
  int GetRowCount() const { return static_cast<int>(rows_.size()); }
  CListItem* GetRow(int index) const { return rows_.at(index); }
  int GetRowsPerPage() const { return rowsPerPage_; }
  CScrollView* GetScrollView() const { return scrollView_; }

  void ApplyProperties(const PropertyList& properties) override;
  // Builds one row for each option, reusing the rows there are and dropping the surplus.
  void SetValueRecord(ValueRecord record) override;
  // The index of the selected option. Without data the indexes stay as they are.
  void SetValueData(WidgetValue value, uint32_t size = 0) override;
  CViewElement* GetChildHost() const override { return rowContainer_; }
  // The rows take the grayed look with the list.
  void SetState(WIDGET_STATE state) override;

  // The highlight returns to the selected row, which is scrolled into view.
  void HighlightSelected();
  // The selected row is scrolled into view; the highlight stays as it looks.
  void RevealSelected();

  // The target of the rows' click handlers.
  void OnRowClicked(uint32_t index);
  void OnRowMarkClicked(uint32_t index);
  // True while a click on a row's mark is being reported.
  bool IsMarkChosen() const { return markChosen_; }

  void OnClick(const PointerEvent& /*event*/) override {}
  void OnOtherReleased(const PointerEvent& event) override;
  bool OnKeyAction(KEY_ACTION action) override;
  void OnSetFocus() override;
  void OnKillFocus() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  struct RowColors {
    PerLook<Color> text;
    PerLook<Color> background;
  };

  bool HasHiddenOption() const;
  int OptionCount() const;
  int Last() const { return GetRowCount() - 1; }
  CListItem* MakeRow(uint32_t index);
  void ShowOption(CListItem* row, const std::optional<std::u16string>& option);
  void StyleRow(CListItem* row) const;
  bool HasRowMarks() const { return rowMark_ != PictureId{} && rowHotMark_ != PictureId{}; }
  // The width that a row's text may take: the mark's zone is kept clear of it.
  int TextWidth(int rowWidth) const;
  void FitHeightToRows();

  void MoveTo(int index);
  void Refresh(int index);
  void Reveal(int index);
  void StepChoice(int step);
  void Cancel();
  // The first row from the highlight on, in that direction, that sticks out of the view.
  std::optional<int> FirstHidden(int step);

  CScrollView* const scrollView_;
  CViewElement* const rowContainer_;
  Ref<CDeferredLinearLayout> layout_;
  std::vector<CListItem*> rows_;
  RowColors rowColors_;
  int selected_ = 0;
  int highlighted_ = 0;
  int rowsPerPage_ = kRowsPerPage;
  bool fitRows_ = true;
  bool closeOnOutsideRelease_ = false;
  bool rowWordBreak_ = false;
  PictureId rowMark_{};
  PictureId rowHotMark_{};
  bool markChosen_ = false;

  static constexpr int kRowsPerPage = 10;
};

}  // namespace qx
