#include "frontend/page_display.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "frontend/binding_value.h"
#include "frontend/page_services.h"
#include "frontend/toolkit_words.h"
#include "frontend/ui_passes.h"
#include "toolkit/desktop/compositor.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/desktop/focus_list.h"
#include "toolkit/elements/root_controller.h"

namespace qx {

UI_NODE* gShownPage = nullptr;
uint32_t gShownPageKey = 0;
bool gPageRebuilt = false;
UI_NODE* gCurrentPage = nullptr;
UI_NODE_BINDING* gFocusBinding = nullptr;
bool gPageReshowRequest = false;
UI_NODE* gControlListNode = nullptr;
PageKey gCurrentPageKey = kNoEnginePageShown;
bool gRefreshAllPages = false;
UI_NODE* gAdvancedPage = nullptr;
UI_NODE* gQxModePage = nullptr;
PAGE_TIMER gPageTimer;
PAGE_SERVICES gPageServices;

namespace {

// It outlasts the trees that are globals, which leave it as they are freed.
std::vector<UI_NODE*>& StandingPages() {
  static auto* const pages = new std::vector<UI_NODE*>;
  return *pages;
}

CViewElement* FindPageElement(const UI_NODE& root) {
  CViewElement* content = CRootController::GetInstance().GetContentElement();
  const uint32_t key = BindingIdentity(root);
  for (CViewElement* child = content->GetFirstChild(); child; child = child->GetNextSibling()) {
    if (key != 0 && child->GetId() == key) return child;
  }
  return nullptr;
}

void ForgetPointerAndFocus() {
  CDesktop::GetInstance().ResetPointerHandlers();
  CDesktop::GetInstance().ClearFocusItems();
}

void FollowWithPageTimer(UI_NODE& root) {
  if (!root.element) return;
  if (!gPageTimer.made) {
    gPageTimer.made = true;
    gPageTimer.id = CTimerService::GetInstance().AddElementTimer(root.element, kPageTimerPeriod);
  } else if (&root != gShownPage && gPageTimer.id) {
    CTimerService::GetInstance().SetTimerElement(*gPageTimer.id, root.element);
  }
}

// A container stands for the control in it that had the focus last, or else its first one, so
// that the focus never falls to whatever comes first on the page.
CViewElement* FocusTargetIn(CViewElement& element) {
  if (element.IsFocusable()) return &element;
  CViewElement* last = &element;
  while (last->GetRememberedChild() && last->GetRememberedChild() != last) {
    last = last->GetRememberedChild();
  }
  if (last != &element && last->IsFocusable()) return last;
  return CViewElement::NextFocusable(element.GetFirstChild());
}

void FocusBinding(UI_NODE& root, const UI_NODE_BINDING* focus) {
  if (!focus) return;
  const UI_NODE* node = FindUiNodeByBinding(focus, root);
  if (!node || !node->element) return;
  if (CViewElement* target = FocusTargetIn(*node->element))
    CDesktop::GetInstance().SetFocus(target);
}

}  // namespace

void ShowUiPage(UI_NODE* root, const UI_NODE_BINDING* focus) {
  if (!root) return;
  if (CViewElement* tooltip = CCompositor::GetInstance().GetTooltipElement()) {
    tooltip->SetVisible(false);
  }
  gPageRebuilt = false;
  CViewElement* existing = FindPageElement(*root);
  if (!existing) {
    CreateUiNodeWidgets(*root);
    RunUiNodeTreePass(*root, UiPass::Properties);
    gPageRebuilt = true;
    ForgetPointerAndFocus();
  } else {
    existing->BringToFront();
    if (BindingIdentity(*root) != gShownPageKey) {
      gPageRebuilt = true;
      ForgetPointerAndFocus();
    }
  }
  ApplyUiNodeDirtyLevel(*root);
  FollowWithPageTimer(*root);
  FocusBinding(*root, focus);
  CFocusList::GetInstance().EnsureFocus();
  if (existing && gPageRebuilt) existing->Invalidate();
  if (gPageServices.placeInputPanel) gPageServices.placeInputPanel(*root);
  CCompositor::GetInstance().SetPageElement(root->element);
  gShownPage = root;
  gShownPageKey = BindingIdentity(*root);
  gPageRebuilt = false;
}

void ForgetShownPage() {
  gShownPage = nullptr;
  gShownPageKey = 0;
}

void AddStandingPage(UI_NODE& root) {
  if (std::ranges::find(StandingPages(), &root) == StandingPages().end()) {
    StandingPages().push_back(&root);
  }
}

void RemoveStandingPage(const UI_NODE& root) {
  std::erase(StandingPages(), &root);
}

void MarkStandingPagesDirty() {
  // The pages are marked after a change of language, among others; the toolkit's words follow it.
  FillToolkitWords();
  for (UI_NODE* root : StandingPages()) MarkUiNodesDirty(*root);
}

void RefreshCurrentPage() {
  if (gRefreshAllPages) {
    MarkStandingPagesDirty();
    gRefreshAllPages = false;
  } else if (gCurrentPage && gCurrentPage == gAdvancedPage) {
    RefreshControlList(gControlListNode, true);
  } else if (gCurrentPage) {
    RefreshControlList(gCurrentPage->firstChild, true);
  }
  if (gCurrentPage) ApplyUiNodeDirtyLevel(*gCurrentPage);
}

void ShowEnginePage(UI_NODE& tree, const SETUP_PAGE& page) {
  PrepareEnginePage(tree, page);
  ShowUiPage(&tree, gFocusBinding);
}

void PrepareEnginePage(UI_NODE& tree, const SETUP_PAGE& page) {
  gCurrentPage = &tree;
  gCurrentPageKey = page.key;
  gFocusBinding = tree.Binding();
  RefreshControlList(tree.firstChild, true);
  if (gPageServices.expandPageTemplates) gPageServices.expandPageTemplates(tree, page);
  if (tree.firstChild) {
    if (const UI_NODE* menu = FindUiNodeById(*tree.firstChild, node_id::kMenuList)) {
      for (UI_NODE* entry = menu->firstChild; entry; entry = entry->next) {
        const UI_NODE_BINDING* binding = entry->Binding();
        const auto* link = binding ? binding->ItemAs<MENU_ENTRY_DATA>() : nullptr;
        if (link && link->formId == page.formId) {
          gFocusBinding = entry->Binding();
          break;
        }
      }
    }
  }
}

void ShowRequestedPage() {
  if (std::exchange(gPageReshowRequest, false)) ShowUiPage(gCurrentPage, gFocusBinding);
}

}  // namespace qx
