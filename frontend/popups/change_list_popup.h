// The "Save & reset" popup, which lists the settings changed in this visit before saving, and the
// "Last modified" popup, which lists those of the last save. The caller shows the built tree with
// ShowUiPage; each showing lists afresh.
#pragma once

#include "frontend/ui_node.h"

namespace qx {

// Both return the root of a tree that lives for the rest of setup; the focus to give is the
// popup's first button.
UI_NODE& BuildSaveAndResetPopup();
UI_NODE& BuildLastModifiedPopup();
const UI_NODE_BINDING* ChangeListPopupFocus(UI_NODE& root);

}  // namespace qx
