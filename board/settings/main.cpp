#include "board/boot_phase/boot_events.h"
#include "board/settings/drive_filter.h"
#include "board/settings/effects.h"
#include "board/settings/settings_driver.h"
#include "runtime/event.h"
#include "runtime/services.h"

namespace qx {
namespace {

void EFIAPI OnDevicesConnected(EFI_EVENT event, void*) {
  gBS->CloseEvent(event);
  ApplySettings();
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  const EFI_STATUS status = StartSettingsDriver();
  if (EFI_ERROR(status)) return status;
  InstallDriveFilter();
  if (auto watch = WatchProtocol(kDevicesConnectedGuid, OnDevicesConnected)) watch->Release();
  return EFI_SUCCESS;
}

}  // namespace qx
