#include "frontend/popups/popup_roles.h"

#include "core/strings/hii_strings.h"
#include "frontend/popups/list_popup.h"
#include "frontend/popups/message_box.h"
#include "frontend/popups/progress_popup.h"
#include "frontend/role_handlers.h"
#include "toolkit/widgets/widget_event.h"

namespace qx {
namespace {

ValueRecord ListRows(UI_NODE& /*node*/) {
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

bool OnListEvent(UI_NODE_BINDING& /*binding*/, WIDGET_EVENT event, WidgetValue& /*value*/) {
  if (event != WIDGET_EVENT::Cancel) return false;
  CloseListPopup();
  return true;
}

// Esc on a popup's button answers as its second button does.
bool OnPopupTextEvent(UI_NODE_BINDING& binding, WIDGET_EVENT event, WidgetValue& /*value*/) {
  if (event != WIDGET_EVENT::Cancel || !binding.item) return false;
  const ItemCallback activate = binding.item->activate;
  if (activate == MessageBoxOk || activate == MessageBoxCancel) {
    MessageBoxCancel(binding);
    return true;
  }
  if (activate == ListPopupOk || activate == ListPopupCancel) {
    CloseListPopup();
    return true;
  }
  return false;
}

std::optional<WidgetValue> ProgressValue(UI_NODE_BINDING& /*binding*/) {
  if (!gProgressValue) return std::nullopt;
  return WidgetValue(*gProgressValue);
}

constexpr ROLE_HANDLERS kPopupRoles[] = {
    {UI_ROLE::PopupList, UI_ROLE::PopupList, FirstRow, ListRows, OnListEvent},
    {UI_ROLE::PopupText, UI_ROLE::PopupText, nullptr, nullptr, OnPopupTextEvent},
    {UI_ROLE::ProgressBar, UI_ROLE::ProgressBar, ProgressValue},
};

}  // namespace

void RegisterPopupRoles() {
  RegisterRoleHandlers(kPopupRoles);
}

}  // namespace qx
