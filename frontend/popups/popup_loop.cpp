#include "frontend/popups/popup_loop.h"

#include "frontend/page_display.h"
#include "frontend/ui_passes.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/desktop/focus_list.h"
#include "toolkit/widgets/controls/list_box.h"

namespace qx {

void RunPopupLoop(UI_NODE& popup) {
  ShowUiPage(&popup, nullptr);
  CDesktop& desktop = CDesktop::GetInstance();
  if (gPopupActive) desktop.ForgetLeftButton();
  desktop.RunModal();
}

void LeavePopup(UI_NODE& popup) {
  if (gCurrentPage) {
    ShowUiPage(gCurrentPage, gFocusBinding);
  } else {
    DetachUiNodeWidgets(popup);
  }
  gPopupActive = false;
}

namespace {

bool HoldsFocus(const UI_NODE& root) {
  if (!root.element) return false;
  for (const CViewElement* element = CFocusList::GetInstance().Query(FocusQuery::Focused); element;
       element = element->GetParent()) {
    if (element == root.element) return true;
  }
  return false;
}

}  // namespace

void ReleasePopupTree(UiNodeBlock& tree) {
  if (!tree) return;
  UI_NODE& root = tree.Root();
  if (gShownPage == &root || HoldsFocus(root)) {
    CDesktop& desktop = CDesktop::GetInstance();
    desktop.ClearFocusItems();
    desktop.ResetPointerHandlers();
  }
  if (gShownPage == &root) ForgetShownPage();
  DetachUiNodeWidgets(root);
  RemoveStandingPage(root);
}

void RebuildPopupTree(UiNodeBlock& tree, std::span<const LAYOUT_TABLE_ROW> rows, StyleTable styles,
                      ItemRecordMaker makeItem) {
  ReleasePopupTree(tree);
  // The widgets are made when the popup is first shown, so that no popup stands behind the page.
  tree = BuildLayoutTree(rows, styles, makeItem);
  if (tree) AddStandingPage(tree.Root());
}

ScreenUnderneath::ScreenUnderneath()
    : shown_(gShownPage),
      popupActive_(gPopupActive),
      listIndex_(gListPopupIndex),
      listChosen_(gListPopupChosen),
      modalExiting_(CDesktop::GetInstance().IsModalExiting()) {}

ScreenUnderneath::~ScreenUnderneath() {
  if (shown_ && shown_ != gShownPage) {
    ShowUiPage(shown_, shown_ == gCurrentPage ? gFocusBinding : nullptr);
  }
  gPopupActive = popupActive_;
  gListPopupIndex = listIndex_;
  gListPopupChosen = listChosen_;
  // The loop of the popup underneath goes on as it would have.
  if (!modalExiting_) CDesktop::GetInstance().ResumeModal();
}

UI_NODE* ChildOfRow(UI_NODE& parent, UiTableId row) {
  for (UI_NODE* child = parent.firstChild; child; child = child->next) {
    if (child->tableId == row) return child;
  }
  return nullptr;
}

void SetPopupText(UI_NODE* node, EFI_STRING_ID text) {
  UI_NODE_BINDING* binding = node ? node->Binding() : nullptr;
  if (!binding || !binding->item) return;
  binding->item->text = text;
  RaiseDirtyLevel(*node, UI_DIRTY_LEVEL::Value);
}

}  // namespace qx
