#include "frontend/bring_up/forms_front_end.h"

#include "core/post/front_end.h"
#include "core/post/post_state.h"
#include "forms/controls/callbacks.h"
#include "forms/editing/page_values.h"
#include "frontend/bring_up/graphical_setup.h"
#include "frontend/page_display.h"
#include "frontend/pages/forms_refresh.h"
#include "runtime/debug.h"
#include "runtime/event.h"
#include "uefi/status_code.h"

namespace qx {
namespace {

constexpr EFI_GUID kConsoleReadyEvent = "71202EEE-5F53-40D9-AB3D-9E0C26D96657"_guid;
constexpr uint32_t kSetupMenuProgressCode = 0x03050007;

void Call(void (*page)()) {
  if (page) page();
}

void DiscardCurrentPage() {
  gCallbackValuesDiscarded = true;
  DiscardPageValues(gCurrentPageKey);
}

}  // namespace

CFormsFrontEnd gGraphicalFormsFrontEnd;

EFI_STATUS CFormsFrontEnd::GuiHandleActionRequest(EFI_BROWSER_ACTION_REQUEST request) {
  switch (request) {
    case EFI_BROWSER_ACTION_REQUEST_RESET: Call(gGuiPages.resetWithoutSavingPrompt); break;
    case EFI_BROWSER_ACTION_REQUEST_SUBMIT: Call(gGuiPages.saveAndExitPrompt); break;
    case EFI_BROWSER_ACTION_REQUEST_EXIT: Call(gGuiPages.exitWithoutSavingPrompt); break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT:
      SubmitPageValues(gCurrentPageKey);
      Call(gGuiPages.leaveCurrentForm);
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT:
      DiscardCurrentPage();
      Call(gGuiPages.leaveCurrentForm);
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_APPLY: SubmitPageValues(gCurrentPageKey); break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD: DiscardCurrentPage(); break;
    default: break;
  }
  return EFI_SUCCESS;
}

void CFormsFrontEnd::OnPageRemoved(const SETUP_PAGE& page) {
  NoteGuiPageRemoved(page);
}

void CFormsFrontEnd::RefreshPageControls() {
  Call(gGuiPages.refreshPageControls);
}

void CFormsFrontEnd::RefreshGuiAfterFormsParse(EFI_HII_HANDLE handle, size_t oldVariableCount) {
  qx::RefreshGuiAfterFormsParse(handle, oldVariableCount);
}

void ConsoleReadyNotify() {
  static bool done;
  if (std::exchange(done, true)) return;
  SignalEventByGuid(kConsoleReadyEvent);
  RunBeforeSetupMenuOnce();
  if (gPostStage == POST_STAGE::EnteringSetup || gPostStage == POST_STAGE::GraphicalSetup) {
    SelectGraphicsMode1024();
  }
  SignalEventByGuid(kConsoleReadyEvent);
  ReportStatusCodeEx(EFI_PROGRESS_CODE, kSetupMenuProgressCode);
}

}  // namespace qx
