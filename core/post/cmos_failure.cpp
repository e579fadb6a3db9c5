#include "core/post/cmos_failure.h"

#include "core/post/post_screen.h"
#include "core/post/post_state.h"
#include "runtime/event.h"
#include "runtime/record_variable.h"
#include "runtime/services.h"
#include "uefi/board/cmos_failure.h"
#include "uefi/board/setup_variables.h"

namespace qx {
namespace {

constexpr EFI_GUID kBeforeCmosCheckEvent = "FEF8E123-4A35-404C-9495-DCCE763711EF"_guid;

struct CMOS_FAIL_FLAG {
  static constexpr char16_t kName[] = u"CMOSfailflag";
  static constexpr EFI_GUID kGuid = "C89DC9C7-5105-472C-A743-B1621E142B41"_guid;

  uint8_t reserved;
  uint8_t reportPending;
};

void RunCheck(CMOS_FAILURE_PROTOCOL& handler) {
  if (ReadBootFlow() != BootFlow::Special) return handler.Check();
  const auto setup = ReadRecordVariable<SETUP_DATA>();
  if (setup && setup->fastBoot && setup->fastBootDevices != FastBootDevices::All) handler.Check();
  handler.SettingsLost = 0;
}

bool IsReportDue(CMOS_FAILURE_PROTOCOL& handler) {
  const auto* gate = LocateProtocol<CMOS_FAILURE_GATE_PROTOCOL>();
  if (!gate || gate->Permit(&handler) != EFI_SUCCESS) return false;
  if (handler.SettingsLost == 1 || handler.OtherFailure == 1) return true;
  const auto setup = ReadRecordVariable<SETUP_DATA>();
  return setup && setup->pendingNotice == kSettingsChangedNotice && setup->showPendingNotice == 1;
}

void Report(const CMOS_FAILURE_PROTOCOL& handler) {
  EraseLogo();
  uint8_t enterSetup = 0;
  if (handler.Report(&enterSetup) == kCmosFailureWantsSetup || enterSetup == 1) {
    gSetupRequested = true;
    gPendingBootFlow = BootFlow::Normal;
    WriteBootFlow(BootFlow::Normal);
  }

  auto flag = ReadRecordVariable<CMOS_FAIL_FLAG>();
  if (!flag || flag->reportPending != 1) return;
  flag->reportPending = 0;
  WriteVariable(kVariableOf<CMOS_FAIL_FLAG>, kStoredRuntimeVariable, BytesOf(*flag));
}

}  // namespace

void HandleCmosFailure() {
  SignalEventByGuid(kBeforeCmosCheckEvent);
  auto* handler = LocateProtocol<CMOS_FAILURE_PROTOCOL>();
  if (!handler) return;
  RunCheck(*handler);
  if (IsReportDue(*handler)) Report(*handler);
}

}  // namespace qx
