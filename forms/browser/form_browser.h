// The Form Browser 2 protocol: other drivers have their forms shown, and reach the browser's copy
// of their variables from inside a callback.
#pragma once

#include "uefi/form_browser2.h"

namespace qx {

extern EFI_FORM_BROWSER2_PROTOCOL gFormBrowser2;

// Makes room for ours.
void RemoveExistingFormBrowser2();

}  // namespace qx
