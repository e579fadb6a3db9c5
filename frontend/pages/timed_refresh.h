// The once-a-second refresh of the controls on the engine page in front that ask for it: each
// value node counts page ticks down, and at 0 its value is read again (or its driver asked); the
// readouts beside some questions count their own ticks and are shown again.
#pragma once

#include "frontend/ui_node.h"

namespace qx {

// The countdown that a node starts again with after a refresh. A control that has a refresh
// interval always gets at least 1, so that a short interval is not taken for none.
uint8_t ReloadedCountdown(const UI_NODE_BINDING& binding);

// Walks the node and its children, children after the node; `changed` is set when a value was
// read again.
void RefreshTimedControls(UI_NODE& node, bool& changed);

}  // namespace qx
