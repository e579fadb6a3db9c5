#include "forms/model/setup_data.h"
#include "runtime/services.h"
#include "uefi/simple_text_output.h"

namespace qx {

void ShowUnrecoverableError(const char16_t* text) {
  // SEAM: the POST dialogs show it in a text box titled " Unrecoverable Error" for 20 seconds.
  if (gST->ConOut) gST->ConOut->OutputString(gST->ConOut, text);
}

}  // namespace qx
