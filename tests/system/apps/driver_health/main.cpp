// Lists the drivers that report their health and the controllers of each, carries out what each
// controller's status asks for, and lists them again, as setup's driver health pages would.
#include "core/strings/hii_protocols.h"
#include "forms/health/driver_health.h"
#include "runtime/debug.h"
#include "runtime/services.h"

namespace qx {
namespace {

void ReportControllers(const char* round) {
  for (DRIVER_HEALTH_ENTRY& entry : gDriverHealthList) {
    DebugPrint("health %a %s\n", round, GetDriverHealthControllerText(entry).value_or(u"?"));
  }
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  LocateHiiProtocols();
  for (size_t driver = 0; const auto text = GetDriverHealthDriverText(driver); ++driver) {
    DebugPrint("health driver %s\n", *text);
    RefreshDriverHealthList(driver);
    ReportControllers("before");
    SETUP_CONTROL control;
    for (size_t entry = 0; entry < gDriverHealthList.size(); ++entry) {
      RunDriverHealthAction(control, entry);
    }
    ReportControllers("after");
  }
  DebugPrint("health done\n");
  gRT->ResetSystem(EfiResetShutdown, EFI_SUCCESS, 0, nullptr);
  return EFI_SUCCESS;
}

}  // namespace qx
