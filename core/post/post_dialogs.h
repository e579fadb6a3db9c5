// The engine's own text-mode dialogs. The POST services call them once they have made sure that
// there is a console and no override.
#pragma once

#include "uefi/board/post_services.h"

namespace qx {

POST_MESSAGE_BOX BuiltInMessageBox;
POST_MESSAGE_BOX_EX BuiltInMessageBoxEx;
POST_SHOW_TEXT_BOX BuiltInShowTextBox;
POST_POPUP_MENU BuiltInPopupMenu;
POST_POPUP_EDIT BuiltInPopupEdit;
POST_DIALOG BuiltInDialog;

}  // namespace qx
