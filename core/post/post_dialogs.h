// The engine's own text-mode dialogs. The POST services call them once they have made sure that
// there is a console and no override. Each makes its own action source, so none of them needs
// setup to run.
#pragma once

#include "uefi/board/post_services.h"

namespace qx {

POST_MESSAGE_BOX BuiltInMessageBox;
POST_MESSAGE_BOX_EX BuiltInMessageBoxEx;
// The box stays until its timer, or the next text box, takes it away.
POST_SHOW_TEXT_BOX BuiltInShowTextBox;
POST_POPUP_MENU BuiltInPopupMenu;
POST_POPUP_EDIT BuiltInPopupEdit;
// The handle that Open gives is the caller's until Close.
POST_DIALOG BuiltInDialog;

}  // namespace qx
