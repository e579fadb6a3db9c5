// Puts a lockable drive over the first SATA disk when the board's settings give it a password, and
// tells the firmware that the drive has arrived.
#include "board/drive_lock/lockable_drive.h"
#include "build_settings.h"
#include "runtime/device_path.h"
#include "runtime/event.h"
#include "runtime/services.h"
#include "uefi/block_io.h"
#include "uefi/disk_info.h"

namespace qx {
namespace {

LOCKABLE_DRIVE gDrive;
bool gDrivePlaced;

bool IsSataDisk(EFI_HANDLE handle) {
  return HasProtocol(handle, EFI_DISK_INFO_PROTOCOL::kGuid) &&
         DevicePath::OfHandle(handle).FindNode(MESSAGING_DEVICE_PATH, MSG_SATA_DP).has_value();
}

void ReadIdentifyData(EFI_HANDLE handle) {
  auto* info = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(handle);
  uint32_t size = sizeof gDrive.identify;
  info->Identify(info, gDrive.identify, &size);
}

void PlaceDrive(EFI_HANDLE handle) {
  ReadIdentifyData(handle);
  if (EFI_ERROR(InstallProtocol(handle, gDrive.protocol))) return;
  gDrivePlaced = true;
  gBS->InstallProtocolInterface(&handle, &kDriveArrivalProtocolGuid, EFI_NATIVE_INTERFACE, nullptr);
}

void EFIAPI OnBlockIoArrived(EFI_EVENT event, void*) {
  if (gDrivePlaced) return;
  for (EFI_HANDLE handle : LocateHandles(EFI_BLOCK_IO_PROTOCOL::kGuid)) {
    if (!IsSataDisk(handle)) continue;
    PlaceDrive(handle);
    gBS->CloseEvent(event);
    return;
  }
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  const std::string user = settings::kLockedDrivePassword;
  if (user.empty()) return EFI_SUCCESS;
  InitializeLockableDrive(gDrive, user, settings::kLockedDriveMasterPassword);
  auto watch = WatchProtocol(EFI_BLOCK_IO_PROTOCOL::kGuid, OnBlockIoArrived);
  if (!watch) return watch.Status();
  watch->Release();
  return EFI_SUCCESS;
}

}  // namespace qx
