#include "frontend/pages/language_popup.h"

#include <algorithm>

#include "core/strings/languages.h"
#include "core/variables/variable_cache.h"
#include "core/variables/variable_index.h"
#include "frontend/layout_table.h"
#include "frontend/page_display.h"
#include "frontend/pages/advanced_page.h"
#include "frontend/pages/advanced_roles.h"
#include "frontend/pages/advanced_styles.h"
#include "frontend/pages/control_subtree.h"
#include "frontend/ui_passes.h"
#include "toolkit/desktop/desktop.h"

namespace qx {
namespace {

constexpr UiNodeId kRootNode = 2;
constexpr UiNodeId kListNode = 3;
constexpr int32_t kFillRequest = -1;
constexpr int kScreenEdgeRoom = 8;

constexpr LAYOUT_TABLE_ROW kRows[] = {
    {.widget = WIDGET_TYPE::PageContainer,
     .own = 0,
     .node = kRootNode,
     .role = UI_ROLE::LanguagePopupRoot,
     .reportsEvents = true},
    ChoiceListRow(0, 1, kListNode, UI_ROLE::LanguageList),
};

UiNodeBlock gPopup;

// After a choice the advanced page has its own focus again; after Esc the button that opened the
// list has it.
void ShowPageAgain(bool chosen) {
  UI_NODE* page = gCurrentPage;
  if (!page) return;
  const bool advanced = chosen && page == gAdvancedPage;
  ShowUiPage(page, advanced ? gAdvancedPageFocus : gFocusBinding);
}

}  // namespace

std::vector<std::u16string> LanguageNames() {
  std::vector<std::u16string> names;
  names.reserve(std::size(gLanguages));
  for (const LANGUAGE_ENTRY& language : gLanguages) names.push_back(language.name);
  return names;
}

uint16_t CurrentLanguageIndex() {
  const auto index = GetVariableCacheValue<uint16_t>(variable_index::kLanguage);
  return index && *index < gLanguages.size() ? *index : 0;
}

void CloseLanguagePopup() {
  if (!gPopup) return;
  CDesktop::GetInstance().ClearFocusItems();
  CDesktop::GetInstance().ResetPointerHover();
  DetachOrForgetWidgets(gPopup.Root());
  gPopup = {};
}

int OpenLanguagePopup() {
  RegisterAdvancedRoles();
  CloseLanguagePopup();
  gPopup = BuildLayoutTree(kRows, LanguagePopupStyles());
  // The list's own table id is 0, the root's too: the list is linked by hand.
  AppendUiNodeChild(gPopup.Root(), gPopup[1]);
  ApplyStyleTable(gPopup.Root(), LanguagePopupStyles());
  ShowUiPage(&gPopup.Root(), gPopup[1].Binding());
  // The list is as high as its rows; the rest of the root's box would hide the page under it.
  if (gPopup.Root().element && gPopup[1].element) {
    gPopup.Root().element->SetSize(gPopup[1].element->GetSize());
  }
  return 0;
}

bool IsLanguagePopupOpen() {
  return gPopup && gShownPage == &gPopup.Root();
}

void PlaceLanguagePopup(Point at) {
  if (!gPopup || !gPopup.Root().element) return;
  CViewElement& popup = *gPopup.Root().element;
  // Under a button near the right edge the list ends short of the edge, not past it.
  if (const CViewElement* screen = popup.GetParent()) {
    at.x = std::max(0, std::min(at.x, screen->GetWidth() - popup.GetWidth() - kScreenEdgeRoom));
  }
  popup.SetPosition(at);
}

void LanguageListCallback(UI_NODE_BINDING& /*binding*/, int32_t index) {
  if (index <= kFillRequest) return;
  const auto chosen = static_cast<uint16_t>(index);
  if (chosen >= gLanguages.size()) return;
  SetVariableCacheRange(variable_index::kLanguage, 0, BytesOf(chosen));
  SetVariableCacheRangeQuiet(variable_index::kLanguage, 0, BytesOf(chosen));
  if (gLanguages[chosen].code != gCurrentLanguageCode) {
    gCurrentLanguageCode = gLanguages[chosen].code;
  }
  CloseLanguagePopup();
  ShowPageAgain(true);
  MarkStandingPagesDirty();
  if (gCurrentPage) ApplyUiNodeDirtyLevel(*gCurrentPage);
}

void CancelLanguagePopup() {
  CloseLanguagePopup();
  ShowPageAgain(false);
}

}  // namespace qx
