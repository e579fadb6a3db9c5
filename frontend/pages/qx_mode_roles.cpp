/*
 * Connects the QX Mode page's special widgets to live data: the table at the end pairs roles with
 * functions that supply a value, supply a list of options or answer an event. Values are worked
 * out when asked for, from the memory profile, the tile nodes, the boot options and the language,
 * so no copy is held here. Event handlers return true when they have dealt with an event and false
 * to leave it to the caller. The page pointer may still be null, so code that uses it tests it
 * first.
 */
#include "frontend/pages/qx_mode_roles.h"

#include "core/boot/boot_option.h"
#include "core/strings/hii_strings.h"
#include "core/strings/languages.h"
#include "frontend/bound_events.h"
#include "frontend/bring_up/graphical_setup.h"
#include "frontend/page_display.h"
#include "frontend/pages/qx_boot_tiles.h"
#include "frontend/pages/qx_memory_profile.h"
#include "frontend/pages/qx_mode_page.h"
#include "frontend/pages/qx_monitor.h"
#include "frontend/role_handlers.h"
#include "toolkit/desktop/desktop.h"

namespace qx {
namespace {

// Ticks are consumed even when another page is in front, but then neither the monitor nor the
// header animation is touched. Events other than Tick and Cancel are declined.
bool OnRootEvent(UI_NODE_BINDING& /*binding*/, WIDGET_EVENT event, WidgetValue& /*value*/) {
  if (event == WIDGET_EVENT::Tick) {
    if (gQxModePage && gShownPage == gQxModePage) {
      RefreshQxMonitor(*gQxModePage);
      // Back in front after a popup that stopped the header.
      RunQxHeaderAnimation(true);
    }
    return true;
  }
  if (event != WIDGET_EVENT::Cancel) return false;
  // Until setup has its exit prompt, Esc leaves setup without saving, as on the backdrop.
  if (gGuiPages.exitWithoutSavingPrompt) {
    gGuiPages.exitWithoutSavingPrompt();
  } else {
    CDesktop::GetInstance().ExitRun();
  }
  return true;
}

std::optional<WidgetValue> ProfileIndex(UI_NODE_BINDING& /*binding*/) {
  return WidgetValue(uint64_t{MemoryProfileIndex()});
}

// The list is rebuilt on each request from the current support state.
ValueRecord ProfileOptions(UI_NODE& /*node*/) {
  OptionList list;
  for (const StringId option : MemoryProfileOptions(MemoryProfileSupportState())) {
    list.options.emplace_back(OwnText(option));
  }
  return list;
}

bool OnProfileEvent(UI_NODE_BINDING& binding, WIDGET_EVENT event, WidgetValue& value) {
  if (event != WIDGET_EVENT::Activate || !value.IsNumber()) return false;
  MemoryProfileChanged(binding, value.Number());
  return true;
}

// Walks the list's children from first to last, so tiles numbered 3, 0, 1 give the order {3, 0,
// 1}. Without a page or a matching node the order is empty. Each child must have a binding whose
// item is a QX_BOOT_TILE, since neither is tested.
std::optional<WidgetValue> TileOrderOfList(UI_NODE_BINDING& binding) {
  TileOrder order;
  UI_NODE* list = gQxModePage ? FindUiNodeByBinding(&binding, *gQxModePage) : nullptr;
  for (UI_NODE* tile = list ? list->firstChild : nullptr; tile; tile = tile->next) {
    order.push_back(tile->Binding()->ItemAs<QX_BOOT_TILE>()->optionNumber);
  }
  return WidgetValue(std::move(order));
}

// An empty order is refused, so it cannot replace one kept earlier.
bool OnBootListEvent(UI_NODE_BINDING& binding, WIDGET_EVENT event, WidgetValue& value) {
  if (event != WIDGET_EVENT::Activate || value.Order().empty()) return false;
  gFocusBinding = &binding;
  KeepDraggedBootOrder(value.Order());
  return true;
}

// The tile holds just the option number; if no such option exists, it has no name.
std::optional<WidgetValue> TileName(UI_NODE_BINDING& binding) {
  const BOOT_OPTION* option = FindBootOption(binding.ItemAs<QX_BOOT_TILE>()->optionNumber);
  if (!option) return std::nullopt;
  return WidgetValue(BootTileName(*option));
}

// Falls back to the button's general text when no table entry has the current code.
std::optional<WidgetValue> LanguageName(UI_NODE_BINDING& /*binding*/) {
  for (const LANGUAGE_ENTRY& language : gLanguages) {
    if (language.code == gCurrentLanguageCode) return WidgetValue(language.name);
  }
  return WidgetValue(OwnText(StringId::LanguageButton));
}

// The pointer entering (0) and leaving (1) go to the record's value callback; a click is left to
// the generic handling, which calls its activate callback.
bool OnHoverEvent(UI_NODE_BINDING& binding, WIDGET_EVENT event, WidgetValue& value) {
  if (event != WIDGET_EVENT::PointerEntered && event != WIDGET_EVENT::PointerLeft) return false;
  CallItemValue(binding, value);
  return true;
}

constexpr ROLE_HANDLERS kQxModeRoles[] = {
    {UI_ROLE::QxModeRoot, UI_ROLE::QxModeRoot, nullptr, nullptr, OnRootEvent},
    {UI_ROLE::QxMemoryProfile, UI_ROLE::QxMemoryProfile, ProfileIndex, ProfileOptions,
     OnProfileEvent},
    {UI_ROLE::QxBootList, UI_ROLE::QxBootList, TileOrderOfList, nullptr, OnBootListEvent},
    {UI_ROLE::QxBootTile, UI_ROLE::QxBootTile, TileName},
    {UI_ROLE::QxModeLanguage, UI_ROLE::QxModeLanguage, LanguageName, nullptr, OnHoverEvent},
    {UI_ROLE::QxModeHover, UI_ROLE::QxModeHover, nullptr, nullptr, OnHoverEvent},
};

}  // namespace

void RegisterQxModeRoles() {
  RegisterRoleHandlers(kQxModeRoles);
}

}  // namespace qx
