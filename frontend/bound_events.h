// The writing direction: what a bound widget's report does. Widgets never change a setting
// themselves; they report to HandleBoundWidgetEvent, which every node that reports is given.
//
// The dispatch, for a binding:
// 1. A registered role (role_handlers.h) gets the event first; when it returns true, that is all.
// 2. Otherwise one small handler per event: a commit (Activate) of an engine control writes the
//    variable cache by the control's type and runs its driver's callback; a commit of an item calls
//    the activate callback of its record; Cancel, Clicked, FocusWithin and FocusedItemChanged have
//    generic meanings; keys that no widget used go to the hot-key table.
//
// Pages write their roles' handlers with the functions below, such as
//   bool OnClockEvent(UI_NODE_BINDING& b, WIDGET_EVENT e, WidgetValue& v) {
//     if (e != WIDGET_EVENT::Activate) return false;
//     StoreClockField(b, v);
//     NotifyItem(b);
//     return true;
//   }
#pragma once

#include "frontend/ui_node.h"

namespace qx {

void HandleBoundWidgetEvent(void* record, WIDGET_EVENT event, WidgetValue& value);

// The callbacks of an item's record, when it has them.
void ActivateItem(UI_NODE_BINDING& binding);
void NotifyItem(UI_NODE_BINDING& binding);
void CallItemValue(UI_NODE_BINDING& binding, WidgetValue& value);

// MarkUiNodesDirty, then ApplyUiNodeDirtyLevel, over the tree.
void MarkAndApply(UI_NODE* root);

// Follows the pickers' reports (Tick with kPickerOpened or kPickerClosed); set at start.
extern bool gPickerClosed;
// Set while a commit of a number or text refreshes the page.
extern bool gTypedRefresh;
// Set while a control row's callback hears that the focus left the row.
extern bool gControlRowLeft;

}  // namespace qx
