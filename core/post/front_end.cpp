#include "core/post/front_end.h"

#include "core/hooks/hook_table.h"
#include "core/post/post_hot_keys.h"
#include "core/post/post_state.h"
#include "core/strings/version_strings.h"
#include "runtime/debug.h"

namespace qx {

FrontEnd gFrontEnd;

void RunBeforeSetupMenuOnce() {
  static bool done;
  if (!std::exchange(done, true)) DispatchHook(HOOK_BEFORE_SETUP_MENU);
}

EFI_STATUS RunSetupUi() {
  CancelPostTimer();
  // No way into setup or the boot menu passes by the second password.
  gFrontEnd.consoleReadyNotify();
  DebugPrint("QX Setup: entering setup\n");
  gSetupUiRunning = true;
  PatchTitleStringAllLanguages();
  const EFI_STATUS status = gFrontEnd.startGraphicalSetup();
  gSetupUiRunning = false;
  return status;
}

}  // namespace qx
