// The handlers of a page's own roles. The generic passes know the roles of engine control rows;
// every other role is served by the row that its page registers here:
//
//   constexpr ROLE_HANDLERS kClockPopupRoles[] = {
//       {UI_ROLE::ClockYear, UI_ROLE::ClockSecond, ReadClockField, ClockFieldRange, OnClockEvent},
//   };
//   RegisterRoleHandlers(kClockPopupRoles);  // Once, before the page's tree is first shown.
//
// Each entry may be null, which leaves that direction to the generic behaviour:
// - value: an item shows the text of its record (UI_ITEM_DATA::text), or nothing without one;
// - record: no value record;
// - event: see bound_events.h; an event handler that returns false also leaves the event to it.
#pragma once

#include <optional>
#include <span>
#include <type_traits>

#include "frontend/ui_node.h"

namespace qx {

using RoleValueReader = std::optional<WidgetValue> (*)(UI_NODE_BINDING& binding);
using RoleRecordBuilder = ValueRecord (*)(UI_NODE& node);
using RoleEventHandler = bool (*)(UI_NODE_BINDING& binding, WIDGET_EVENT event, WidgetValue& value);

// An event handler that answers Esc (the cancel event) with `kClose`, which takes the binding or
// nothing, and leaves every other event to the generic behaviour.
template <auto kClose>
bool CloseOnCancel(UI_NODE_BINDING& binding, WIDGET_EVENT event, WidgetValue& /*value*/) {
  if (event != WIDGET_EVENT::Cancel) return false;
  if constexpr (std::is_invocable_v<decltype(kClose), UI_NODE_BINDING&>) {
    kClose(binding);
  } else {
    kClose();
  }
  return true;
}

struct ROLE_HANDLERS {
  UI_ROLE first;
  UI_ROLE last;  // The range is inclusive.
  RoleValueReader value = nullptr;
  RoleRecordBuilder record = nullptr;
  RoleEventHandler event = nullptr;
};

// The rows stay in use for the rest of the boot, so they are static data. Registering the same
// rows again changes nothing; among rows of different pages that overlap, the earlier one gives
// the value and the record.
void RegisterRoleHandlers(std::span<const ROLE_HANDLERS> rows);

// Null when no page has registered the role.
const ROLE_HANDLERS* FindRoleHandlers(UI_ROLE role);

// Offers the event to the handler of every row that covers the role, in the order of
// registration, until one takes it. Several popups share a role (such as that of their root), and
// each takes only the events of its own nodes. False when none took it.
bool HandleRoleEvent(UI_NODE_BINDING& binding, WIDGET_EVENT event, WidgetValue& value);

}  // namespace qx
