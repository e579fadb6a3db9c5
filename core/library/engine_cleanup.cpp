#include "core/library/engine_cleanup.h"

#include "core/strings/display_width.h"
#include "core/variables/variable_cache.h"
#include "runtime/services.h"
#include "uefi/simple_text_output.h"

namespace qx {

EFI_STATUS SetupEngineCleanup(EFI_STATUS status) {
  // SEAM: forms closes the refresh events and sends FORM_CLOSE (SendActionToCallbackControls).
  gVariableCache = {};
  // SEAM: forms calls FreeBuiltSetupData.
  FreeGlyphWidthTable();
  if (auto* console = gST->ConOut) {
    console->Reset(console, false);
    console->ClearScreen(console);
    console->EnableCursor(console, false);
  }
  return status;
}

}  // namespace qx
