// The POST services protocol, through which other modules use the power-on screen and its dialogs.
// The front end puts its own dialogs into the table while it runs.
#pragma once

#include "uefi/board/post_services.h"

namespace qx {

extern POST_SERVICES_PROTOCOL gPostServices;

EFI_STATUS EFIAPI PostServicesAddPostLine(const char16_t* text);
EFI_STATUS EFIAPI PostServicesDrawTextOverLogo(const char16_t* text, intptr_t x, intptr_t y,
                                               IMAGE_PLACEMENT placement,
                                               EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
                                               EFI_GRAPHICS_OUTPUT_BLT_PIXEL background);

// Each of these goes to the POST override when there is one, and otherwise to the engine's own.
POST_MESSAGE_BOX PostServicesMessageBox;
POST_MESSAGE_BOX_EX PostServicesMessageBoxEx;
POST_SHOW_TEXT_BOX PostServicesShowTextBox;
POST_POPUP_MENU PostServicesPopupMenu;
POST_POPUP_EDIT PostServicesPopupEdit;
POST_DIALOG PostServicesDialog;
POST_BEGIN_PROGRESS PostServicesBeginProgress;
POST_UPDATE_PROGRESS PostServicesUpdateProgress;

}  // namespace qx
