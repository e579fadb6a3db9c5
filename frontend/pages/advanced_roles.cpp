/*
 * Connects the advanced page's roles to the code that serves them. RegisterAdvancedRoles hands
 * over kAdvancedRoles, whose readers supply texts and indexes and whose event handlers pass Esc,
 * ticks, hovering and choices on to the page's functions. Two separate ticks arrive here: the
 * frame's runs AdvancedPageTick for the timed controls, the monitor's reads the monitor again.
 * Both act only while gShownPage is gAdvancedPage.
 */
#include "frontend/pages/advanced_roles.h"

#include "core/strings/hii_strings.h"
#include "forms/model/setup_data.h"
#include "frontend/page_display.h"
#include "frontend/pages/advanced_monitor.h"
#include "frontend/pages/advanced_page.h"
#include "frontend/pages/advanced_styles.h"
#include "frontend/pages/language_popup.h"
#include "frontend/pages/page_model.h"
#include "frontend/pages/readout_marks.h"
#include "frontend/pages/timed_refresh.h"
#include "frontend/role_handlers.h"
#include "frontend/ui_passes.h"
#include "toolkit/widgets/widget.h"

namespace qx {
namespace {

bool OnRootEvent(UI_NODE_BINDING& /*binding*/, WIDGET_EVENT event, WidgetValue& /*value*/) {
  switch (event) {
    case WIDGET_EVENT::Cancel: LeaveAdvancedPageLevel(); return true;
    case WIDGET_EVENT::Tick:
      // A tick that arrives while another page is shown still counts as handled, but must not
      // touch this page's controls.
      if (gShownPage == gAdvancedPage) AdvancedPageTick();
      return true;
    default: return false;
  }
}

// One handler serves three events and tells them apart by its second argument: a pointer to 0 on
// entering, a pointer to 1 on leaving, null on a press. The two numbers are locals, so a handler
// must not keep the pointer after it returns.
bool OnHoverButtonEvent(UI_NODE_BINDING& binding, WIDGET_EVENT event, WidgetValue& /*value*/) {
  const HOVER_ITEM* record = binding.ItemAs<HOVER_ITEM>();
  if (!record || !record->handler) return false;
  constexpr uint64_t kEntered = 0;
  constexpr uint64_t kLeft = 1;
  switch (event) {
    case WIDGET_EVENT::PointerEntered: record->handler(binding, &kEntered); return true;
    case WIDGET_EVENT::PointerLeft: record->handler(binding, &kLeft); return true;
    case WIDGET_EVENT::Activate: record->handler(binding, nullptr); return true;
    default: return false;
  }
}

bool OnMonitorEvent(UI_NODE_BINDING& /*binding*/, WIDGET_EVENT event, WidgetValue& /*value*/) {
  if (event != WIDGET_EVENT::Tick) return false;
  if (gShownPage == gAdvancedPage) RefreshAdvancedMonitor();
  return true;
}

// A tab shows the title of its top page.
std::optional<WidgetValue> ReadTabTitle(UI_NODE_BINDING& binding) {
  const TAB_ITEM* record = binding.ItemAs<TAB_ITEM>();
  const SETUP_PAGE* page = record ? GetPageById(record->pageKey) : nullptr;
  // A record whose key finds no page yields no value at all, unlike ReadHelpLine, which answers
  // with an empty text.
  if (!page) return std::nullopt;
  return WidgetValue(HiiText(page->handle, page->title));
}

// A back row shows the way down to its page.
std::optional<WidgetValue> ReadBackRowPath(UI_NODE_BINDING& binding) {
  const BACK_ROW_ITEM* record = binding.ItemAs<BACK_ROW_ITEM>();
  if (!record) return std::nullopt;
  return WidgetValue(FitBackRowPath(BuildPagePathText(record->pageKey)));
}

std::optional<WidgetValue> ReadHelpLine(UI_NODE_BINDING& binding) {
  const SETUP_CONTROL* control = binding.Control();
  if (!control || control->help == 0 || control->help == kInvalidStringId) {
    return WidgetValue(std::u16string());
  }
  return WidgetValue(HiiText(control->handle, control->help));
}

// The index counts in the order of the names that LanguageRows lists, so the two must stay in
// step.
std::optional<WidgetValue> ReadLanguage(UI_NODE_BINDING& /*binding*/) {
  return WidgetValue(CurrentLanguageIndex());
}

ValueRecord LanguageRows(UI_NODE& /*node*/) {
  OptionList rows;
  for (std::u16string& name : LanguageNames()) rows.options.emplace_back(std::move(name));
  return rows;
}

// Serves both the popup's root and its list, so that Esc closes the popup whichever of them
// receives it. An Activate without a number carries no choice and is left unhandled.
bool OnLanguageEvent(UI_NODE_BINDING& binding, WIDGET_EVENT event, WidgetValue& value) {
  if (event == WIDGET_EVENT::Cancel) {
    CancelLanguagePopup();
    return true;
  }
  if (event != WIDGET_EVENT::Activate || !value.IsNumber()) return false;
  LanguageListCallback(binding, static_cast<int32_t>(value.Number()));
  return true;
}

// After the roles, each row gives the reader, the source of list rows and the event handler; null
// stands where a role has none.
constexpr ROLE_HANDLERS kAdvancedRoles[] = {
    {UI_ROLE::AdvancedRoot, UI_ROLE::AdvancedRoot, nullptr, nullptr, OnRootEvent},
    {UI_ROLE::AdvancedHoverButton, UI_ROLE::AdvancedHoverButton, nullptr, nullptr,
     OnHoverButtonEvent},
    {UI_ROLE::AdvancedMonitor, UI_ROLE::AdvancedMonitor, nullptr, nullptr, OnMonitorEvent},
    {UI_ROLE::AdvancedTab, UI_ROLE::AdvancedTab, ReadTabTitle, nullptr, nullptr},
    {UI_ROLE::AdvancedBackRow, UI_ROLE::AdvancedBackRow, ReadBackRowPath, nullptr, nullptr},
    {UI_ROLE::AdvancedHelpLine, UI_ROLE::AdvancedHelpLine, ReadHelpLine, nullptr, nullptr},
    {UI_ROLE::AdvancedText, UI_ROLE::AdvancedText, ReadReadoutMark, nullptr, nullptr},
    {UI_ROLE::LanguagePopupRoot, UI_ROLE::LanguagePopupRoot, nullptr, nullptr, OnLanguageEvent},
    {UI_ROLE::LanguageList, UI_ROLE::LanguageList, ReadLanguage, LanguageRows, OnLanguageEvent},
};

}  // namespace

void RegisterAdvancedRoles() {
  RegisterRoleHandlers(kAdvancedRoles);
}

void AdvancedPageTick() {
  if (!gControlListNode) return;
  UI_NODE* list = FindControlListNode(*gControlListNode);
  if (!list) return;
  bool changed = false;
  // The next link is read after the refresh, so RefreshTimedControls has to leave the row in the
  // list. One flag gathers the changes of all rows.
  for (UI_NODE* row = list->firstChild; row; row = row->next) RefreshTimedControls(*row, changed);
  if (!changed) return;
  // The other rows are read again too, but not while a list is open or a page slides: a one-of is
  // shown anew at every read, which would undo the choice being made in its open list.
  if (gTimedRefreshEnabled) RefreshControlList(list, true);
  // Applied even when the full refresh was skipped, since the timed controls above may have
  // changed on their own.
  ApplyUiNodeDirtyLevel(*list);
}

}  // namespace qx
