#include "frontend/popups/popup_roles.h"

#include "core/strings/hii_strings.h"
#include "frontend/page_display.h"
#include "frontend/popups/list_popup.h"
#include "frontend/popups/list_source.h"
#include "frontend/popups/message_box.h"
#include "frontend/popups/popup_loop.h"
#include "frontend/popups/progress_popup.h"
#include "frontend/role_handlers.h"
#include "toolkit/widgets/widget_event.h"

namespace qx {
namespace {

ValueRecord ListSourceRows(UI_NODE_BINDING& binding, LIST_SOURCE_RECORD& source) {
  WidgetValue fill(static_cast<uint64_t>(kFillListRows));
  source.rows.clear();
  source.valueCallback(binding, fill);
  OptionList rows;
  for (const std::u16string& row : source.rows) rows.options.emplace_back(row);
  return rows;
}

ValueRecord ListRows(UI_NODE& node) {
  if (UI_NODE_BINDING* binding = node.Binding()) {
    if (LIST_SOURCE_RECORD* source = ListSourceOf(*binding))
      return ListSourceRows(*binding, *source);
  }
  OptionList rows;
  for (const EFI_STRING_ID text : gListPopupItemIds) {
    rows.options.emplace_back(HiiGetStringCurrentLanguage(gListPopupHandle, text).value_or(u""));
  }
  return rows;
}

// The first row is highlighted when the list opens.
std::optional<WidgetValue> FirstRow(UI_NODE_BINDING& /*binding*/) {
  return WidgetValue(0);
}

// A list of the main loop: a chosen row goes to its record, and Esc shows the page again.
bool OnListSourceEvent(UI_NODE_BINDING& binding, WIDGET_EVENT event, WidgetValue& value) {
  if (event == WIDGET_EVENT::Activate) {
    binding.item->valueCallback(binding, value);
    return true;
  }
  if (event != WIDGET_EVENT::Cancel) return false;
  UI_NODE* node = gShownPage ? FindUiNodeByBinding(&binding, *gShownPage) : nullptr;
  while (node && node->parent) node = node->parent;
  if (node) LeavePopup(*node);
  return true;
}

bool OnListEvent(UI_NODE_BINDING& binding, WIDGET_EVENT event, WidgetValue& value) {
  if (ListSourceOf(binding)) return OnListSourceEvent(binding, event, value);
  if (event != WIDGET_EVENT::Cancel) return false;
  CloseListPopup();
  return true;
}

// Esc, which no widget of a popup takes, reaches its root.
bool OnMessageBoxEvent(UI_NODE_BINDING& /*binding*/, WIDGET_EVENT event, WidgetValue& /*value*/) {
  if (event != WIDGET_EVENT::Cancel) return false;
  CancelMessageBox();
  return true;
}

std::optional<WidgetValue> ProgressValue(UI_NODE_BINDING& /*binding*/) {
  if (!gProgressValue) return std::nullopt;
  return WidgetValue(*gProgressValue);
}

constexpr ROLE_HANDLERS kPopupRoles[] = {
    {UI_ROLE::PopupList, UI_ROLE::PopupList, FirstRow, ListRows, OnListEvent},
    {UI_ROLE::MessageBoxRoot, UI_ROLE::MessageBoxRoot, nullptr, nullptr, OnMessageBoxEvent},
    {UI_ROLE::ListPopupRoot, UI_ROLE::ListPopupRoot, nullptr, nullptr, OnListEvent},
    {UI_ROLE::ProgressBar, UI_ROLE::ProgressBar, ProgressValue},
};

}  // namespace

void RegisterPopupRoles() {
  RegisterRoleHandlers(kPopupRoles);
}

}  // namespace qx
