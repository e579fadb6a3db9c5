#include "core/post/post_flow.h"

#include "core/boot/enumeration.h"
#include "core/console/graphics_screen.h"
#include "core/hooks/hook_table.h"
#include "core/library/engine_cleanup.h"
#include "core/passwords/password_record.h"
#include "core/post/boot_attempts.h"
#include "core/post/boot_wait.h"
#include "core/post/cmos_failure.h"
#include "core/post/console_bring_up.h"
#include "core/post/front_end.h"
#include "core/post/post_hot_keys.h"
#include "core/post/post_state.h"
#include "core/strings/languages.h"
#include "core/strings/version_strings.h"
#include "core/variables/defaults.h"
#include "runtime/services.h"

namespace qx {
namespace {

constexpr EFI_GUID kSetupReturnedEvent = "03CCB061-CDA8-4C45-9609-ECDBCFD9E239"_guid;

bool gPostFlowRunning;

void PrepareFlow() {
  if (GetEfiVariable<uint8_t>(kEnterQxUpdateVariable).ValueOr(0) == 1) {
    gPendingBootFlow = BootFlow::FlashUpdate;
  }
  DispatchHook(HOOK_POST_FLOW_START);

  if (!gConsoleControl) InitializeConsole();
  if (gVariableCache.empty()) InitializeVariableCache();
  CancelPostTimer();
  PollKeysBeforeSpecialFlow();

  // Keys are waited for and images started at this level only. The caller's is not given back.
  gBS->RaiseTPL(TPL_HIGH_LEVEL);
  gBS->RestoreTPL(TPL_APPLICATION);

  EnumerateBootOptions();
  LoadLanguageList();
  FillVersionStrings();
  gPostStage = POST_STAGE::BootOptionsScanned;
}

// A stored flow wins over one asked for in memory. False when the request breaks the special flow.
bool PublishEarlyRequest() {
  if (gPendingBootFlow == BootFlow::Normal && !gSetupRequested) return true;
  const BootFlow stored = ReadBootFlow();
  if (stored == BootFlow::Normal) {
    WriteBootFlow(gPendingBootFlow);
    return true;
  }
  const bool userInterfered = gPendingBootFlow != BootFlow::Special || gSetupRequested;
  gPendingBootFlow = BootFlow::Normal;
  return stored != BootFlow::Special || !userInterfered;
}

// The user who typed only the first of two passwords may not enter setup from anywhere in the flow.
bool MayEnterSetup() {
  return gSystemAccessLevel != AccessLevel::Restricted;
}

bool IsPowerOnPasswordOutstanding() {
  return gSystemAccessLevel == AccessLevel::Undecided && InstalledPasswords().first;
}

// False when the special flow cannot go on.
bool WaitForRequests() {
  BootWait wait;
  DispatchHookWithArgs(HOOK_POLL_HOTKEYS, nullptr, nullptr);
  if (!PublishEarlyRequest()) return false;
  HandleCmosFailure();

  const EFI_STATUS verdict = ApplyBootFlowBeforeWait();
  if (verdict == EFI_NOT_STARTED) wait.Skip();
  // A flow that keeps the machine in setup means nothing to a user who may not enter it, who would
  // otherwise wait at the power-on screen for a key that only boots.
  if (verdict == EFI_UNSUPPORTED && MayEnterSetup()) {
    wait.LiftLimit();
    gStayInSetup = true;
  }
  if (gPendingBootFlow != BootFlow::Special) {
    gPendingBootFlow = BootFlow::Normal;
  } else if (IsPowerOnPasswordOutstanding()) {
    return false;
  }

  wait.Run();
  if (!gStayInSetup && gPendingBootFlow != BootFlow::Normal) {
    WriteBootFlow(gPendingBootFlow);
    ApplyBootFlowBeforeWait();
  }
  return true;
}

// Setup's status, when it was entered.
std::optional<EFI_STATUS> RunSetupIfRequested() {
  if (!MayEnterSetup()) gSetupRequested = false;
  if (!gSetupRequested) return std::nullopt;

  gPostMessagesEnabled = false;
  if (gPostStage != POST_STAGE::BootMenu) gPostStage = POST_STAGE::EnteringSetup;
  if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, false);
  const EFI_STATUS status = RunSetupUi();
  SignalEventByGuid(kSetupReturnedEvent);
  gPostMessagesEnabled = true;
  return status;
}

void RepairPasswordRecord() {
  const Bytes record = ReadSetupVariableById(variable_index::kPasswordRecord);
  if (record.size() < sizeof(PASSWORD_RECORD)) SetupEngineCleanup(RebuildPasswordRecord());
}

// Only the special flow ever ends this.
EFI_STATUS AlternateSetupAndBoot() {
  for (EFI_STATUS status = EFI_UNSUPPORTED;;) {
    status = RunSetupIfRequested().value_or(status);
    // A flow that stays in setup asks again each time. For a user who may not enter it (the
    // password may have been asked while the flow waited), that would spin here with a blank
    // screen.
    if (gStayInSetup && MayEnterSetup()) {
      gSetupRequested = true;
      continue;
    }
    RepairPasswordRecord();
    gPostStage = POST_STAGE::Booting;
    DispatchHook(HOOK_BEFORE_BOOT_OPTIONS);
    if (const auto end = TryBootOptions(status)) return *end;
  }
}

void LeaveBootFlow() {
  gPendingBootFlow = BootFlow::Normal;
  gPostFlowRunning = false;
  WriteBootFlow(BootFlow::Normal);
}

}  // namespace

EFI_STATUS EFIAPI PostServicesRunBootFlow() {
  if (std::exchange(gPostFlowRunning, true)) {
    gSetupRequested = true;
    return RunSetupIfRequested().value_or(EFI_UNSUPPORTED);
  }

  PrepareFlow();
  const EFI_STATUS status = WaitForRequests() ? AlternateSetupAndBoot() : EFI_UNSUPPORTED;
  LeaveBootFlow();
  return status;
}

}  // namespace qx
