#include "core/library/engine_cleanup.h"

#include "core/platform/board_setup.h"
#include "core/strings/display_width.h"
#include "core/variables/variable_cache.h"
#include "forms/builder/builder.h"
#include "forms/controls/callbacks.h"
#include "forms/controls/refresh_events.h"
#include "runtime/services.h"
#include "uefi/simple_text_output.h"

namespace qx {

EFI_STATUS SetupEngineCleanup(EFI_STATUS status) {
  CloseRefreshEvents();
  SendActionToCallbackControls(CallbackSelector::FormClose);
  gVariableCache = {};
  ForgetBoardCacheViews();
  FreeBuiltSetupData();
  FreeGlyphWidthTable();
  if (auto* console = gST->ConOut) {
    console->Reset(console, false);
    console->ClearScreen(console);
    console->EnableCursor(console, false);
  }
  return status;
}

}  // namespace qx
