// The "Save & Exit Setup" question that closing a boot popup asks. Its buttons answer with the
// popup's UI command: ShowStartPage for the "BBS Menu", SaveBootOrder for the "Boot Order".
#pragma once

#include "frontend/popups/message_box.h"

namespace qx {

// Brings the shared message box to the front and returns; the desktop loop answers it.
void ShowSaveAndExitBox(UI_COMMAND command);

}  // namespace qx
