// The reading direction: the value that each binding shows, and the re-reading of a whole tree.
//
// GetBindingValue reads engine controls from the variable cache, the clocks or their strings, and
// layout items through their role's handlers (role_handlers.h). The value is a copy that the
// caller owns; no value means that the widget keeps what it shows.
#pragma once

#include <optional>

#include "frontend/ui_node.h"

namespace qx {

std::optional<WidgetValue> GetBindingValue(UI_NODE_BINDING* binding);

// Re-reads every value of the tree into the bindings and raises the levels so that the next
// ApplyUiNodeDirtyLevel shows them. Nothing is compared here: RefreshControlRow compares.
void MarkUiNodesDirty(UI_NODE& root);

// A date or time question's value, from where its storage bits keep it: its variable, the clock or
// the wake-up time. Fields that are missing or out of range are those of the clock.
EFI_TIME ReadDateTimeValue(const SETUP_CONTROL& control);

}  // namespace qx
