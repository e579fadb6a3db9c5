// The page in front: showing a tree as the current page, and re-reading the engine for it.
//
// ShowUiPage makes a tree's widgets the first time and afterwards only brings its element to the
// front and applies its dirty levels. A page gives its focus back by binding: whoever shows a page
// again passes the binding to focus (usually gFocusBinding).
#pragma once

#include <optional>

#include "forms/model/setup_page.h"
#include "frontend/ui_node.h"
#include "toolkit/desktop/timer_service.h"

namespace qx {

// Written only by ShowUiPage, and cleared by ForgetShownPage.
extern UI_NODE* gShownPage;
extern uint32_t gShownPageKey;
// Set while ShowUiPage shows a tree that was not in front before.
extern bool gPageRebuilt;

// The page that popups return to, and the binding to focus there.
extern UI_NODE* gCurrentPage;
extern UI_NODE_BINDING* gFocusBinding;
// Set by a value change that needs the page shown again. The outer desktop loop then shows
// gCurrentPage with gFocusBinding, after the widget that reported the change has returned.
extern bool gPageReshowRequest;
// Where the rows of the engine page in front hang, and that page's key.
extern UI_NODE* gControlListNode;
inline constexpr PageKey kNoEnginePageShown = 2;
extern PageKey gCurrentPageKey;
// A language change asks for every standing tree to be marked.
extern bool gRefreshAllPages;
// The advanced page's tree, set by that page.
extern UI_NODE* gAdvancedPage;
// The QX Mode page's tree, set by that page.
extern UI_NODE* gQxModePage;

// The once-a-second timer of the page in front; no id when none was free.
struct PAGE_TIMER {
  bool made = false;
  std::optional<ElementTimerId> id;
};
extern PAGE_TIMER gPageTimer;

// The record of every entry of an engine page's menu list (node id node_id::kMenuList).
struct MENU_ENTRY_DATA : UI_ITEM_DATA {
  EFI_FORM_ID formId = 0;
};

// Page ticks come in this many ticks of the timer service, once a second.
inline constexpr int kPageTimerPeriod = 10;

void ShowUiPage(UI_NODE* root, const UI_NODE_BINDING* focus);

// When the screen is built anew, nothing is shown on it yet.
void ForgetShownPage();

// Re-reads the rows of the page in front (or marks every standing page after a language change),
// then applies its levels.
void RefreshCurrentPage();

// Shows an engine page's tree as the current page, with its template rows made and its values
// fresh.
void ShowEnginePage(UI_NODE& tree, const SETUP_PAGE& page);
// All of that but the showing.
void PrepareEnginePage(UI_NODE& tree, const SETUP_PAGE& page);

// A turn of the outer desktop loop shows the page again when that was asked for.
void ShowRequestedPage();

// The trees that live while setup runs (the start page, the standing popups, the advanced page,
// ...) are marked together after a language change, in the order in which they were added.
void AddStandingPage(UI_NODE& root);
void RemoveStandingPage(const UI_NODE& root);
void MarkStandingPagesDirty();

}  // namespace qx
