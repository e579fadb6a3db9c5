#include "frontend/pages/fan_control_roles.h"

#include "frontend/bound_events.h"
#include "frontend/pages/fan_control_page.h"
#include "frontend/role_handlers.h"

namespace qx {
namespace {

std::optional<WidgetValue> ReadSwitch(UI_NODE_BINDING& binding) {
  return WidgetValue(binding.ItemAs<FAN_PAGE_ITEM>()->switchValue);
}

bool OnSwitchEvent(UI_NODE_BINDING& binding, WIDGET_EVENT event, WidgetValue& value) {
  if (event != WIDGET_EVENT::Activate || !value.IsNumber()) return false;
  binding.ItemAs<FAN_PAGE_ITEM>()->switchValue = static_cast<uint16_t>(value.Number());
  ActivateItem(binding);
  return true;
}

constexpr ROLE_HANDLERS kFanPageRoles[] = {
    {UI_ROLE::FanPageSwitch, UI_ROLE::FanPageSwitch, ReadSwitch, nullptr, OnSwitchEvent},
};

}  // namespace

void RegisterFanPageRoles() {
  RegisterRoleHandlers(kFanPageRoles);
}

}  // namespace qx
