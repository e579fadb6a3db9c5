#include "frontend/pages/pinboard_tree.h"

#include <algorithm>
#include <array>

#include "core/strings/hii_strings.h"
#include "forms/controls/conditions.h"
#include "forms/model/setup_data.h"
#include "frontend/drives/drive_table.h"
#include "uefi/board/setup_forms.h"

namespace qx {
namespace {

// A form of the board's formset that the tree neither lists nor enters.
constexpr EFI_FORM_ID kUnlistedFormId = 10005;
// Forms that are no menu of their own.
constexpr std::array<EFI_FORM_ID, 2> kFormsNotListed{kPinboardFormId, kUnlistedFormId};
// Submenu targets whose items are lists and copies of others.
constexpr std::array<EFI_FORM_ID, 9> kTargetsNotEntered{10025, 10022, 10023, 10024, 10039,
                                                        10082, 10261, 10028, 10029};

bool IsListedForm(EFI_FORM_ID formId) {
  return std::ranges::count(kFormsNotListed, formId) == 0;
}

bool IsTreeItem(const SETUP_CONTROL& control) {
  if (GetConditionCompareValue(control) == kTemplateCompareValue) return false;
  switch (control.type) {
    case CONTROL_TYPE::Label:
    case CONTROL_TYPE::Text:
    case CONTROL_TYPE::Subtitle: return false;
    default: return control.prompt != 0 && !control.IsCheck();
  }
}

// The page whose items a submenu's item shows below it, or null.
const SETUP_PAGE* EnteredTarget(const SETUP_CONTROL& control, const SETUP_PAGE& page,
                                std::span<const PageKey> expanding) {
  if (!control.IsSubmenu() || control.targetPageKey == page.key) return nullptr;
  const SETUP_PAGE* target = GetPageById(control.targetPageKey);
  if (!target || !target->handle || target->formId == 0 || target->formId == kUnlistedFormId)
    return nullptr;
  if (std::ranges::count(kTargetsNotEntered, target->formId) != 0) return nullptr;
  if (std::ranges::count(expanding, target->key) != 0) return nullptr;
  return target;
}

void AddControls(const SETUP_PAGE& page, uint8_t depth, std::vector<PageKey>& expanding,
                 std::vector<PINBOARD_ITEM>& items) {
  expanding.push_back(page.key);
  for (SETUP_CONTROL* control : page.controls) {
    if (!control || !IsTreeItem(*control)) continue;
    const SETUP_PAGE* target = EnteredTarget(*control, page, expanding);
    items.push_back({control, depth, target != nullptr});
    if (target) AddControls(*target, static_cast<uint8_t>(depth + 1), expanding, items);
  }
  expanding.pop_back();
}

}  // namespace

std::vector<PINBOARD_MENU> ListPinboardMenus() {
  std::vector<PINBOARD_MENU> menus;
  PageKey rootKey = kRootPageKey;
  // Every formset takes part, the board's own as well as the other drivers' (see the header).
  for (const SETUP_PAGE& page : SetupPages()) {
    if (!page.handle) continue;
    if (page.formId == kRootFormId) {
      rootKey = page.key;
      continue;
    }
    if (!IsListedForm(page.formId)) continue;
    // Another driver's top page is kept off the tabs and hangs below a page of the board's, which
    // leads to it, but it is a top page all the same.
    if (!page.unplaced && page.hidden) continue;
    if (!page.unplaced && page.parentKey != rootKey && page.parentKey != kRootPageKey) continue;
    menus.push_back({page.key, page.formId});
  }
  return menus;
}

std::vector<PINBOARD_ITEM> BuildPinboardTree(const SETUP_PAGE& page) {
  std::vector<PINBOARD_ITEM> items;
  std::vector<PageKey> expanding;
  AddControls(page, 0, expanding, items);
  return items;
}

SETUP_PAGE* FindPinboardPage(EFI_FORM_ID formId) {
  return FindPageByFormSetAndForm(kBoardFormSetGuid, formId);
}

PIN_ENTRY PinEntryOf(const SETUP_CONTROL& control) {
  const SETUP_PAGE* page = GetPageById(control.pageKey);
  return {control.ordinal, control.instance, page ? page->formId : EFI_FORM_ID{0}};
}

SETUP_CONTROL* FindPinnedControl(const PIN_ENTRY& entry) {
  // An entry names its page by the form id alone; as on the favourites tab, the first control
  // that answers it in page order is the one.
  for (const SETUP_PAGE& page : SetupPages()) {
    if (!page.handle || page.formId != entry.formId) continue;
    for (SETUP_CONTROL* control : page.controls) {
      if (!control || control->ordinal != entry.ordinal || control->instance != entry.instance) {
        continue;
      }
      return GetConditionCompareValue(*control) == kTemplateCompareValue ? nullptr : control;
    }
  }
  return nullptr;
}

std::u16string PinboardItemText(const SETUP_CONTROL& control) {
  std::u16string text = HiiText(control.handle, control.prompt);
  TrimChar(text, u' ');
  return text;
}

}  // namespace qx
