#include "core/driver/driver_main.h"

#include "core/console/text_screen.h"
#include "core/driver/front_end_wiring.h"
#include "core/hooks/hook_table.h"
#include "core/library/engine_cleanup.h"
#include "core/platform/post_key.h"
#include "core/post/console_bring_up.h"
#include "core/post/post_services.h"
#include "core/post/post_state.h"
#include "core/setup_data/setup_data_blob.h"
#include "core/strings/hii_protocols.h"
#include "core/strings/hii_strings.h"
#include "core/variables/variable_cache.h"
#include "forms/browser/form_browser.h"
#include "runtime/debug.h"
#include "runtime/services.h"

namespace qx {
namespace {

// Without its strings the driver still boots the machine, so a failure is only logged.
void RegisterOwnStrings() {
  void* packageList = nullptr;
  EFI_STATUS status =
      gBS->OpenProtocol(gImageHandle, &EFI_HII_PACKAGE_LIST_PROTOCOL_GUID, &packageList,
                        gImageHandle, nullptr, EFI_OPEN_PROTOCOL_GET_PROTOCOL);
  if (!EFI_ERROR(status)) {
    const auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
    status = database ? database->NewPackageList(database, packageList, nullptr, &gOwnHiiHandle)
                      : EFI_NOT_FOUND;
  }
  if (EFI_ERROR(status)) DebugPrint("QX Setup: no strings: %r\n", status);
}

EFI_STATUS LoadSettings() {
  const EFI_STATUS status = LoadSetupData();
  return EFI_ERROR(status) ? SetupEngineCleanup(status) : InitializeVariableCache();
}

EFI_STATUS PublishServices() {
  EFI_HANDLE handle = nullptr;
  const bool published = !EFI_ERROR(InstallProtocol(handle, gPostServices));
  if (published) {
    RemoveExistingFormBrowser2();
    InstallProtocol(handle, gFormBrowser2);
    InstallProtocol(handle, gTextScreenInfo);
  }

  // A driver that fails to start is unloaded, so nothing may go on pointing into it.
  const EFI_STATUS status = RegisterConsoleNotifications();
  if (EFI_ERROR(status) && published) {
    UninstallProtocol(handle, gPostServices);
    UninstallProtocol(handle, gFormBrowser2);
    UninstallProtocol(handle, gTextScreenInfo);
  }
  if (EFI_ERROR(status)) UninstallPostKeyProtocol();
  return status;
}

EFI_STATUS StartUp() {
  RegisterOwnStrings();
  if (const EFI_STATUS status = LocateHiiProtocols(); EFI_ERROR(status)) return status;
  if (const EFI_STATUS status = AllocateScreenBuffers(); EFI_ERROR(status)) return status;
  if (const EFI_STATUS status = LoadSettings(); EFI_ERROR(status)) return status;
  ConnectFrontEnd();
  DispatchHook(HOOK_DRIVER_LOADED);
  gPostStage = POST_STAGE::Installed;
  return PublishServices();
}

}  // namespace

EFI_STATUS SetupDriverMain(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
  InitializeServices(image, systemTable);
  const EFI_STATUS status = StartUp();
  DebugPrint("QX Setup: driver start: %r\n", status);
  return status;
}

EFI_STATUS ImageMain(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
  return SetupDriverMain(image, systemTable);
}

}  // namespace qx
