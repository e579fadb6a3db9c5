#include "core/platform/post_key.h"

#include "core/hooks/hook_table.h"
#include "core/passwords/boot_passwords.h"
#include "core/passwords/drive_list.h"
#include "core/passwords/drive_security_boot.h"
#include "core/post/post_hot_keys.h"
#include "core/post/post_state.h"
#include "runtime/event.h"
#include "runtime/services.h"
#include "uefi/board/drive_security.h"

namespace qx {
namespace {

constexpr VariableId kCheckUserPasswordVariable{u"CheckUserPSW",
                                                "EF08280A-BC68-491B-AB3B-592562DAE583"_guid};

void EFIAPI CallDriveBootHandlers() {
  CallHddSecurityBootHandlers();
}

POST_KEY_PROTOCOL gPostKeyProtocol{PostKeyPollAndReport, PostKeyStopTimer, CallDriveBootHandlers};
EFI_HANDLE gPostKeyHandle;

bool ShouldAskFirstPassword() {
  if (GetEfiVariable<uint8_t>(kCheckUserPasswordVariable).ValueOr(0) != 0) return true;
  // A board without the record leaves the decision to the passwords themselves.
  if (!gPostKeyStatus) return true;
  return gPostKeyStatus->PasswordPromptSkipped == 0 || gPostKeyStatus->PasswordPromptForced == 1;
}

}  // namespace

const POST_KEY_STATUS_PROTOCOL* gPostKeyStatus;

EFI_STATUS InstallPostKeyProtocol() {
  InstallProtocol(gPostKeyHandle, gPostKeyProtocol);
  gPostKeyStatus = LocateProtocol<POST_KEY_STATUS_PROTOCOL>();
  return gPostKeyStatus ? EFI_SUCCESS : EFI_NOT_FOUND;
}

void UninstallPostKeyProtocol() {
  if (!gPostKeyHandle) return;
  if (!EFI_ERROR(UninstallProtocol(gPostKeyHandle, gPostKeyProtocol))) gPostKeyHandle = nullptr;
}

EFI_STATUS EFIAPI PostKeyPollAndReport(uint8_t* setupRequested, uint32_t* bootFlow) {
  DispatchHookWithArgs(HOOK_POLL_HOTKEYS, nullptr, nullptr);
  if (setupRequested) *setupRequested = gSetupRequested;
  if (bootFlow) *bootFlow = static_cast<uint32_t>(gPendingBootFlow);
  return gSetupRequested || gPendingBootFlow != BootFlow::Normal ? EFI_SUCCESS : EFI_NOT_READY;
}

EFI_STATUS EFIAPI PostKeyStopTimer() {
  CancelPostTimer();
  return EFI_SUCCESS;
}

uint8_t CheckUserPasswordHook() {
  return ShouldAskFirstPassword() ? PromptFirstPassword() : 0;
}

uint8_t WatchHddPasswordProtocol() {
  static void* registration;
  auto watch =
      WatchProtocol(kDriveArrivalProtocolGuid, BuildHddSecurityList, &registration, &registration);
  if (!watch) return 0;
  TakeEveryDriveHandleNext();
  gBS->SignalEvent(watch->Get());
  watch->Release();
  return 0;
}

}  // namespace qx
