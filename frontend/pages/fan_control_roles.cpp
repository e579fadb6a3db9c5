#include "frontend/pages/fan_control_roles.h"

#include "frontend/bound_events.h"
#include "frontend/pages/fan_control_page.h"
#include "frontend/role_handlers.h"

namespace qx {
namespace {

std::optional<WidgetValue> ReadSwitch(UI_NODE_BINDING& binding) {
  return WidgetValue(binding.ItemAs<FAN_PAGE_ITEM>()->switchValue);
}

// Esc that no widget took leaves the page, as "Exit (ESC)" does.
constexpr RoleEventHandler OnPageEvent = CloseOnCancel<LeaveFanControlPage>;

bool OnSwitchEvent(UI_NODE_BINDING& binding, WIDGET_EVENT event, WidgetValue& value) {
  if (event == WIDGET_EVENT::Cancel) return OnPageEvent(binding, event, value);
  if (event != WIDGET_EVENT::Activate || !value.IsNumber()) return false;
  binding.ItemAs<FAN_PAGE_ITEM>()->switchValue = static_cast<uint16_t>(value.Number());
  ActivateItem(binding);
  return true;
}

// A fan button's focus goes to its value callback; being used, to its activate callback.
bool OnFanButtonEvent(UI_NODE_BINDING& binding, WIDGET_EVENT event, WidgetValue& value) {
  if (event != WIDGET_EVENT::FocusGained && event != WIDGET_EVENT::FocusLost)
    return OnPageEvent(binding, event, value);
  CallItemValue(binding, value);
  return true;
}

// The earlier row wins, so the fan buttons come before the range that holds them.
constexpr ROLE_HANDLERS kFanPageRoles[] = {
    {UI_ROLE::FanPageFanButton, UI_ROLE::FanPageFanButton, nullptr, nullptr, OnFanButtonEvent},
    {UI_ROLE::FanPageSwitch, UI_ROLE::FanPageSwitch, ReadSwitch, nullptr, OnSwitchEvent},
    {UI_ROLE::FanPageText, UI_ROLE::FanPageGraph, nullptr, nullptr, OnPageEvent},
};

}  // namespace

void RegisterFanPageRoles() {
  RegisterRoleHandlers(kFanPageRoles);
}

}  // namespace qx
