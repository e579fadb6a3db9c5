// The advanced page's special rows: submenus whose condition names a special variable of the
// board. They stand for a boot item, an exit-page action, a driver's question, a legacy group, a
// drive's security state, a driver-health entry, or a firmware file or loader path to boot.
// Launches keep setup's screen and bring it back when the loader returns.
#pragma once

#include "frontend/ui_node.h"

namespace qx {

// PAGE_SERVICES::activateSpecialControl: true when the row was special and handled, or a
// message box was shown in its place.
bool ActivateSpecialControl(UI_NODE_BINDING& binding);

}  // namespace qx
