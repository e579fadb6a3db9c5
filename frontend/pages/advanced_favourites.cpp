#include "frontend/pages/advanced_favourites.h"

#include "forms/controls/conditions.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/model/setup_data.h"
#include "frontend/pages/advanced_menu_tree.h"
#include "frontend/pages/advanced_page.h"
#include "frontend/pages/control_subtree.h"
#include "frontend/pages/pinboard_list.h"
#include "frontend/ui_passes.h"
#include "runtime/services.h"
#include "uefi/board/setup_forms.h"
#include "uefi/board/setup_prompts.h"

namespace qx {

FAVOURITES_STATE gFavouritesState = FAVOURITES_STATE::NotLoaded;

namespace {

struct DEFAULT_FAVOURITE {
  EFI_FORM_ID formId;
  EFI_STRING_ID prompt;
};

// The board's favourites until the user chooses others.
constexpr DEFAULT_FAVOURITE kDefaultFavourites[] = {
    {kTuningFormId, kCoreVoltagePrompt},
    {kTuningFormId, kMemoryVoltagePrompt},
    {kMemoryTimingFormId, kCasLatencyPrompt},
};

// Again: the page in front is shown once more, which is no step up or down.
enum class ENTRY_WAY : uint8_t { TabOrRow = 0, BackRow = 1, FavouritesTab = 2, Again = 3 };

struct FAVOURITES_NAVIGATION {
  bool on = false;
  uint8_t depth = 0;
  ENTRY_WAY way = ENTRY_WAY::TabOrRow;
};
FAVOURITES_NAVIGATION gNavigation;

bool IsDefaultFavourite(EFI_FORM_ID formId, const SETUP_CONTROL& control) {
  const EFI_STRING_ID prompt = IfrGetPromptStringId(control.ifr);
  for (const DEFAULT_FAVOURITE& favourite : kDefaultFavourites) {
    if (favourite.formId == formId && favourite.prompt == prompt) return true;
  }
  return false;
}

// False when "PinList" exists, which the Pinboard reads instead.
bool StartDefaultList() {
  size_t size = 0;
  const EFI_STATUS status =
      gRT->GetVariable(kPinListVariable.name, &kPinListVariable.guid, nullptr, &size, nullptr);
  if (status == EFI_BUFFER_TOO_SMALL) {
    gFavouritesState = FAVOURITES_STATE::Stored;
    return false;
  }
  gFavouritesState = FAVOURITES_STATE::Defaults;
  gPinboard.entries.clear();
  gPinboard.entries.reserve(kMaxFavourites);
  return true;
}

const SETUP_CONTROL* FindFavouriteControl(const PIN_ENTRY& entry, const SETUP_PAGE*& page) {
  for (const SETUP_PAGE& candidate : SetupPages()) {
    if (!candidate.handle || candidate.formId != entry.formId) continue;
    for (const SETUP_CONTROL* control : candidate.controls) {
      if (control && control->ordinal == entry.ordinal && control->instance == entry.instance) {
        page = &candidate;
        return control;
      }
    }
  }
  return nullptr;
}

}  // namespace

void LoadDefaultFavourites(bool recover) {
  for (const SETUP_PAGE& page : SetupPages()) {
    if (IsSkippedPage(page) || page.formId == advanced_form::kRoot || page.controls.empty()) {
      continue;
    }
    for (const SETUP_CONTROL* control : page.controls) {
      if (!control || GetConditionCompareValue(*control) == kTemplateCompareValue) continue;
      if (gFavouritesState == FAVOURITES_STATE::Stored && !recover) return;
      if (gFavouritesState == FAVOURITES_STATE::NotLoaded && !StartDefaultList()) return;
      if (gPinboard.entries.size() >= kMaxFavourites ||
          !IsDefaultFavourite(page.formId, *control)) {
        continue;
      }
      AddPinEntry(gPinboard, {control->ordinal, control->instance, page.formId});
    }
  }
}

void BuildFavouriteRows(UI_NODE& list) {
  for (const PIN_ENTRY& entry : gPinboard.entries) {
    const SETUP_PAGE* page = nullptr;
    SETUP_CONTROL* control = const_cast<SETUP_CONTROL*>(FindFavouriteControl(entry, page));
    if (!control || GetConditionCompareValue(*control) == kTemplateCompareValue) continue;
    AddControlRow(list, BoundControl::OfEngine(*control), page->formId);
  }
  StyleControlList(list);
}

void RebuildFavouriteRows(UI_NODE& pageNode) {
  gPinboard.changed = false;
  gNavigation.depth = 0;
  UI_NODE* list = ControlListOf(pageNode);
  if (!list) return;
  const bool shown = list->element != nullptr;
  if (shown) DetachUiNodeWidgets(*list);
  while (UI_NODE* row = list->firstChild) FreeMenuNodeTree(row);
  BuildFavouriteRows(*list);
  if (shown) RaiseDirtyLevel(*list, UI_DIRTY_LEVEL::Rebuild);
}

bool FavouritesChanged() {
  return gPinboard.changed;
}

void SetFavouritesMode(bool on) {
  gNavigation.on = on;
  if (on) gNavigation.way = ENTRY_WAY::FavouritesTab;
}

bool InFavouritesMode() {
  return gNavigation.on;
}

uint8_t FavouritesDepth() {
  return gNavigation.depth;
}

void ResetFavouritesDepth() {
  gNavigation = {};
}

void NoteSubmenuEntry() {
  gNavigation.way = ENTRY_WAY::TabOrRow;
}

void NoteBackRowEntry() {
  gNavigation.way = ENTRY_WAY::BackRow;
}

void NotePageShownAgain() {
  gNavigation.way = ENTRY_WAY::Again;
}

void StepFavouritesDepth() {
  if (gNavigation.on) {
    if (gNavigation.way == ENTRY_WAY::TabOrRow) ++gNavigation.depth;
    if (gNavigation.way == ENTRY_WAY::BackRow && gNavigation.depth > 0) --gNavigation.depth;
  }
  gNavigation.way = ENTRY_WAY::TabOrRow;
}

}  // namespace qx
