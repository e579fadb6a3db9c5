// What the modal popups share: showing a popup's tree over the page and running the nested loop
// until a button or a list row ends it, and giving the screen back to the page afterwards.
#pragma once

#include "frontend/layout_table.h"

namespace qx {

// Shows the tree with no focus, and runs the desktop's modal loop. A press that opened the popup
// does not count inside it.
void RunPopupLoop(UI_NODE& popup);

// Shows the current page again with its focus, or takes the popup off the screen when no page is
// current, and clears gPopupActive.
void LeavePopup(UI_NODE& popup);

// A popup's tree built anew from its table, the previous one released first. The new tree is a
// standing page in place of the old; ShowUiPage makes its widgets.
void RebuildPopupTree(UiNodeBlock& tree, std::span<const LAYOUT_TABLE_ROW> rows, StyleTable styles,
                      ItemRecordMaker makeItem = nullptr);

// Takes a popup's tree off the screen before it is freed: when it is the one shown, the focus and
// the pointer leave it while its bindings are still there to hear of it; then its widgets leave the
// element tree, and it is no standing page any more.
void ReleasePopupTree(UiNodeBlock& tree);

// What a popup or box shown over a page or another popup takes from it, and gives back when it
// goes: the screen that was shown, whether a popup was active, the list popup's choice, and
// whether the loop underneath was already on its way out.
class ScreenUnderneath {
 public:
  ScreenUnderneath();
  ScreenUnderneath(const ScreenUnderneath&) = delete;
  ScreenUnderneath& operator=(const ScreenUnderneath&) = delete;
  ~ScreenUnderneath();

 private:
  UI_NODE* shown_;
  bool popupActive_;
  int16_t listIndex_;
  bool listChosen_;
  bool modalExiting_;
};

// The child of `parent` that the table's row made, or null.
UI_NODE* ChildOfRow(UI_NODE& parent, UiTableId row);

// Gives the node's record a new text and has it drawn again; nothing for a node without a record.
void SetPopupText(UI_NODE* node, EFI_STRING_ID text);

}  // namespace qx
