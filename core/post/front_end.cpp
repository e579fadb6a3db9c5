#include "core/post/front_end.h"

#include "core/post/post_hot_keys.h"
#include "core/post/post_state.h"
#include "core/strings/version_strings.h"
#include "runtime/debug.h"

namespace qx {

FrontEnd gFrontEnd;

EFI_STATUS RunSetupUi() {
  DebugPrint("QX Setup: entering setup\n");
  CancelPostTimer();
  gSetupUiRunning = true;
  PatchTitleStringAllLanguages();
  const EFI_STATUS status = gFrontEnd.startGraphicalSetup();
  gSetupUiRunning = false;
  return status;
}

}  // namespace qx
