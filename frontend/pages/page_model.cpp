/*
 * Opens graphical setup and serves its pages with lookups, path texts and refreshes.
 * EnterAdvancedGui builds the setup data and the advanced page once, shows that page, selects the
 * start page in it and may then pass on to the QX Mode page. The code relies on shared globals for
 * the page in front and its focus, which must be set in step. RefreshPageControls later ties
 * existing rows to the engine's controls again without rebuilding the pages.
 */
#include "frontend/pages/page_model.h"

#include <algorithm>
#include <vector>

#include "core/boot/boot_flow_table.h"
#include "core/hooks/hook_table.h"
#include "core/post/post_state.h"
#include "core/strings/hii_strings.h"
#include "core/strings/languages.h"
#include "core/variables/defaults.h"
#include "core/variables/variable_cache.h"
#include "forms/builder/builder.h"
#include "forms/controls/callbacks.h"
#include "forms/controls/conditions.h"
#include "forms/model/setup_data.h"
#include "frontend/board/board_facts.h"
#include "frontend/bring_up/forms_front_end.h"
#include "frontend/bring_up/graphical_setup.h"
#include "frontend/change_log/kept_cache.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "frontend/pages/advanced_buttons.h"
#include "frontend/pages/advanced_favourites.h"
#include "frontend/pages/advanced_menu_tree.h"
#include "frontend/pages/advanced_page.h"
#include "frontend/pages/advanced_styles.h"
#include "frontend/pages/control_subtree.h"
#include "frontend/pages/page_templates.h"
#include "frontend/pages/pinboard_list.h"
#include "frontend/theme.h"
#include "frontend/toolkit_words.h"
#include "runtime/record_variable.h"
#include "toolkit/desktop/frame_trace.h"
#include "toolkit/text/text_style.h"
#include "toolkit/widgets/input_panel/input_panel_bridge.h"
#include "uefi/board/setup_forms.h"
#include "uefi/board/setup_variables.h"

namespace qx {

// The language in force when the setup data was first built; DiscardGuiState returns to it. Empty
// until then.
std::string gKeptLanguageCode;

namespace {

constexpr std::u16string_view kPathSeparator = u"\\";
constexpr std::u16string_view kPathCut = u"...";

// Without the record the flags keep the value they had.
void ReadBoardItemControl() {
  if (const auto record = ReadRecordVariable<BOARD_ITEM_CONTROL>()) {
    gBoardItemControlFlags = record->hideHeaderLogo;
  }
}

// The reset flag that a save leaves is cleared when setup opens.
void ClearResetFlag() {
  if (const auto index = FindResetFlagVariable()) {
    const uint16_t cleared = 0;
    SetVariableCacheRange(*index, 0, BytesOf(cleared));
  }
}

// A variable that does not exist counts as not deleted, so the default favourites are loaded.
bool FavouritesWereDeleted() {
  const auto deleted = GetEfiVariable<uint8_t>(kCheckFavDelAllVariable);
  return deleted && *deleted != 0;
}

// Builds what the pages stand on. False leaves setup on the backdrop.
bool BuildSetupPagesData() {
  gSetupRequested = false;
  ConsoleReadyNotify();
  if (EFI_ERROR(BuildSetupData())) return false;
  SendActionToCallbackControls(CallbackSelector::FormOpen);
  LoadDefaultOrders();
  if (EFI_ERROR(InitializeVariableCache(&gStdDefaults))) {
    FreeVariableCache();
    return false;
  }
  SendActionToCallbackControls(CallbackSelector::Retrieve);
  if (gKeptLanguageCode.empty()) gKeptLanguageCode = gCurrentLanguageCode;
  FreeVariableCache();
  DispatchHook(HOOK_SETUP_START);
  DispatchHook(HOOK_SETUP_PLATFORM_INIT);
  ClearResetFlag();
  // Copied after ClearResetFlag, so that the cleared flag does not show up as a change against the
  // kept values. An existing copy is left alone.
  if (gKeptVariableCache.empty()) KeepVariableCache();
  BoardDataInit();
  if (gPageServices.buildQxModePanel) gPageServices.buildQxModePanel();
  // The start form has to be set before the advanced page is built; StartPage reads it again
  // later.
  if (gBootFlowStartPage) {
    if (const SETUP_PAGE* start = GetPageById(*gBootFlowStartPage)) {
      SetAdvancedStartForm(start->formId);
    }
  }
  BuildAdvancedModePage();
  if (!FavouritesWereDeleted()) LoadDefaultFavourites(false);
  if (gPageServices.loadPinboard) gPageServices.loadPinboard();
  return true;
}

// The page that setup opens on: the start form, or without it the first top-level page shown.
const SETUP_PAGE* StartPage() {
  if (gBootFlowStartPage) {
    if (const SETUP_PAGE* page = GetPageById(*gBootFlowStartPage); page && page->handle) {
      return page;
    }
  }
  // Also reached when the boot flow names a page that has no handle. Hidden pages are passed over
  // only in the last search below.
  if (const SETUP_PAGE* page = FindPageByFormId(AdvancedStartForm())) return page;
  for (const SETUP_PAGE& page : SetupPages()) {
    if (page.handle && !page.hidden && page.formId != advanced_form::kRoot && IsTopPage(page) &&
        !IsSkippedPage(page)) {
      return &page;
    }
  }
  return nullptr;
}

// Under SendForm the pages hold only the caller's forms, and the QX Mode page shows none of them.
bool StartsInQxMode() {
  if (gSendFormRequest) return false;
  // Null when no such variable is found, in which case setup stays on the advanced page.
  const auto* setup = reinterpret_cast<const SETUP_DATA*>(
      FindBoardVariable(SETUP_DATA::kName, SETUP_DATA::kGuid, sizeof(SETUP_DATA)));
  return setup && setup->startsInQxMode != 0;
}

}  // namespace

SETUP_PAGE* FindPageByFormId(EFI_FORM_ID formId) {
  return FindPageByFormsetAndId({formId, kBoardFormSetGuid});
}

// Form ids are unique only within a formset, so both must match. Pages without a handle are passed
// over, and the first match wins.
SETUP_PAGE* FindPageByFormsetAndId(const FORM_REFERENCE& form) {
  for (SETUP_PAGE& page : SetupPages()) {
    if (page.handle && page.formId == form.formId && GetFormSetGuid(page) == form.formSet) {
      return &page;
    }
  }
  return nullptr;
}

std::u16string BuildPagePathText(PageKey key) {
  if (key == kRootPageKey) return {};
  // Followed from the favourites, the way starts at them and goes down as far as it was followed.
  const bool favourites = InFavouritesMode();
  // The number of pages to climb. At a favourites depth of 1 the path is the favourites' title and
  // the page itself, whatever parents the page has.
  const size_t most = favourites ? FavouritesDepth() : SetupPages().size();
  std::vector<const SETUP_PAGE*> way;
  // A page list that loops through its parents stops at its own length.
  for (const SETUP_PAGE* page = GetPageById(key);
       page && way.size() < most && way.size() < SetupPages().size();
       page = IsTopPage(*page) ? nullptr : GetPageById(page->parentKey)) {
    way.push_back(page);
  }
  std::reverse(way.begin(), way.end());
  std::u16string path;
  if (favourites) {
    if (const SETUP_PAGE* top = FindPageByFormId(advanced_form::kFavourites)) {
      path = HiiText(top->handle, top->title);
    }
  }
  for (const SETUP_PAGE* page : way) {
    if (!path.empty()) path.append(kPathSeparator);
    path.append(HiiText(page->handle, page->title));
  }
  return path;
}

// Shortens from the left, as the end names the page the user is on. "Advanced\CPU\Power" is tried
// as "...\CPU\Power", "...\Power", "...Power", "...ower" and so on; when not even one character
// fits, the dots stand alone.
std::u16string FitBackRowPath(std::u16string_view path) {
  const TextStyle style{.size = theme::kTextSize};
  const int room = BackRowTextRoom();
  if (TextMeasureWidth(path, style) <= room) return std::u16string(path);
  // Where the kept end may start, from the longest end to the shortest: at each separator, then,
  // when the page's own title is too wide by itself, at each of its characters.
  std::vector<size_t> starts;
  for (size_t at = path.find(kPathSeparator); at != std::u16string_view::npos;
       at = path.find(kPathSeparator, at + 1)) {
    starts.push_back(at);
  }
  // Without a separator rfind gives npos, and npos + 1 wraps to 0, so the cuts start at the first
  // character. The starts stay in ascending order, which the halving below needs.
  for (size_t from = path.rfind(kPathSeparator) + 1; from < path.size(); ++from) {
    starts.push_back(from);
  }
  const auto cut = [&](size_t from) { return std::u16string(kPathCut).append(path.substr(from)); };
  // A shorter end is never wider, so the first start that fits is found by halving.
  const auto first = std::ranges::partition_point(
      starts, [&](size_t from) { return TextMeasureWidth(cut(from), style) > room; });
  return first == starts.end() ? std::u16string(kPathCut) : cut(*first);
}

void EnterAdvancedGui() {
  FillToolkitWords();
  ReadBoardItemControl();
  ShowBootBackdrop();
  // The flag is set only after a successful build, so a failed one leaves the backdrop and is
  // tried again at the next entry.
  if (!gSetupDataBuilt && !BuildSetupPagesData()) return;
  gSetupDataBuilt = true;
  if (!gAdvancedPage) return;
  gCurrentPage = gAdvancedPage;
  gFocusBinding = gAdvancedPage->Binding();
  const SETUP_PAGE* start = StartPage();
  ShowUiPage(gAdvancedPage, gFocusBinding);
  HideAdvancedFaqBox();
  if (start) {
    MarkActiveTab(start->key);
    SelectAdvancedPage(start->key);
  }
  // Set again after the selection, and the focus is stored only now, so that it is the one the
  // selection left. The language popup gives this focus back after a choice.
  gCurrentPage = gAdvancedPage;
  gAdvancedPageFocus = gFocusBinding;
  TraceMark("advanced page");
  if (StartsInQxMode() && gPageServices.enterQxModePage) gPageServices.enterQxModePage(0);
}

// Drops what the user changed in the interface itself: an open pointer panel is closed and the
// language goes back to the kept one, with the standing pages marked for new texts.
void DiscardGuiState() {
  if (IsPointerPanelActive()) TogglePointerPanel();
  if (!gKeptLanguageCode.empty() && gCurrentLanguageCode != gKeptLanguageCode) {
    gCurrentLanguageCode = gKeptLanguageCode;
    MarkStandingPagesDirty();
  }
}

// Walks a page's rows and controls side by side, so both must be in the same order. With the
// controls A, a check and B, and the rows back, A and B, the back row and the check are skipped
// and each remaining row meets its own control.
void RefreshPageControls() {
  for (SETUP_PAGE& page : SetupPages()) {
    if (!page.handle) continue;
    UI_NODE* node = FindMenuItemByPage(page.key);
    if (!node) continue;
    UI_NODE* list = ControlListOf(*node);
    if (!list) continue;
    UI_NODE* row = list->firstChild;
    if (row && row->id == row_id::kBackRow) row = row->next;
    for (SETUP_CONTROL* control : page.controls) {
      if (!row) break;
      // These have no row, so the row must not move on.
      if (!control || control->IsCheck() || !control->ifr) continue;
      if (GetConditionCompareValue(*control) == kTemplateCompareValue) {
        // Gets the address of `row` because one template can stand for several rows; the call
        // moves it on, and the loop does not.
        ExpandDynamicControls(*list, &row, *control, TemplateMode::Repoint);
        continue;
      }
      const BoundControl bound = BoundControl::OfEngine(*control);
      // A row is a subtree, and each node in it that is bound to a control must point to the
      // current one.
      ForEachUiNode(*row, [&bound](UI_NODE& each) {
        UI_NODE_BINDING* binding = each.Binding();
        if (binding && binding->IsControl()) binding->control = bound;
      });
      RaiseDirtyLevel(*row, UI_DIRTY_LEVEL::Display);
      row = row->next;
    }
  }
}

}  // namespace qx
