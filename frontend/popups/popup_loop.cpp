#include "frontend/popups/popup_loop.h"

#include "frontend/page_display.h"
#include "frontend/ui_passes.h"
#include "toolkit/desktop/desktop.h"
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

void RebuildPopupTree(UiNodeBlock& tree, std::span<const LAYOUT_TABLE_ROW> rows, StyleTable styles,
                      ItemRecordMaker makeItem) {
  if (tree) {
    DetachUiNodeWidgets(tree.Root());
    RemoveStandingPage(tree.Root());
  }
  // The widgets are made when the popup is first shown, so that no popup stands behind the page.
  tree = BuildLayoutTree(rows, styles, makeItem);
  if (tree) AddStandingPage(tree.Root());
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
