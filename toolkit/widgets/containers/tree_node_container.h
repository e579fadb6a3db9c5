// A node of a tree in a vertical list: a header with an arrow, a title and a hot zone at its right
// edge, and below it the rows, themselves nodes, that show while it is expanded. Enter and a click
// on the title report Activate with kNodeChosen, a click on the hot zone with kNodeMarkClicked.
#pragma once

#include <span>
#include <vector>

#include "toolkit/widgets/containers/fitting_container.h"
#include "toolkit/widgets/navigation.h"

namespace qx {

class CTreeNodeContainer final : public CFittingContainer {
 public:
  static constexpr WIDGET_CLASS_TAG kClassTag{u"CTreeNodeContainer"};

  explicit CTreeNodeContainer(CViewElement* parent);

  bool IsExpanded() const { return expanded_; }
  void Expand() { SetExpanded(true); }
  void Collapse() { SetExpanded(false); }

  void ApplyProperties(const PropertyList& properties) override;
  void SetValueData(WidgetValue value, uint32_t size = 0) override;
  // It collapses the node. A nested node stays hidden until its parent expands, and a node in any
  // state but the normal one stays hidden even then.
  void SetState(WIDGET_STATE state) override;
  void UpdateVisualState() override;
  void Activate() override { FireActivate(kNodeChosen); }

  void OnClick(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  void OnSetFocus() override;
  void OnKillFocus() override;
  bool OnKeyAction(KEY_ACTION action) override;
  void OnNotify(Notify code) override;
  void OnWidthChanged() override;

 private:
  void SetExpanded(bool expanded);
  void OnExpandAll(bool expanded);
  void ShowInHeader(CViewElement* part, PictureId picture);

  // The first node from `row` on, in that direction, that the keyboard can reach.
  static CTreeNodeContainer* FirstReachable(const CViewElement* row, Step step);
  CTreeNodeContainer* OutermostRow(Step step) const;
  CTreeNodeContainer* FindPreviousItem() const;
  CTreeNodeContainer* FindNextItem() const;
  CTreeNodeContainer* FocusNeighbour(Step step) const;
  // A node that shows, with its header's top within the list's rows.
  struct ShownRow {
    CTreeNodeContainer* node;
    int top;
  };
  // The part of the rows that the list's viewport shows.
  struct Span {
    int top;
    int height;
  };
  static std::vector<ShownRow> ShownRows(const CViewElement* rows);
  static int PageTop(std::span<const ShownRow> shown, Step step, Span view);
  void StepPage(Step step);

  CViewElement* const tint_;
  CViewElement* const mark_;
  CViewElement* const arrow_;
  CTextView* const title_;
  PictureId collapsedArrow_{};
  PictureId expandedArrow_{};
  PictureId plainMark_{};
  PictureId hotMark_{};
  bool expandable_ = false;
  bool expanded_ = false;
  bool inHotZone_ = false;
};

}  // namespace qx
