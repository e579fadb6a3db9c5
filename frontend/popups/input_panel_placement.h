// Where the on-screen input panel stands as a page comes to the front. The message box, the
// password popup, the list popup and the start page hide an open panel; it opens again, as it was
// opened, when a page other than these comes back, unless the edit box that opened it has been
// left meanwhile. Over any other page the panel stays in front.
#pragma once

#include "frontend/ui_node.h"

namespace qx {

// PAGE_SERVICES::placeInputPanel, called by ShowUiPage for the tree that it shows.
void PlaceInputPanel(const UI_NODE& root);

}  // namespace qx
