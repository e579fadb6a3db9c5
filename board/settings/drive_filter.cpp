#include "board/settings/drive_filter.h"

#include "runtime/record_variable.h"
#include "runtime/services.h"
#include "uefi/block_io.h"
#include "uefi/driver_binding.h"

namespace qx {
namespace {

using Binding = EFI_DRIVER_BINDING_PROTOCOL;

// Above every ordinary driver's, so that this one is asked first.
constexpr uint32_t kPlatformDriverVersion = 0xFFFFFFF0;

// As they were at power-on: a change takes a reset.
SETUP_DATA gSettings;

EFI_STATUS EFIAPI Supported(Binding*, EFI_HANDLE drive, EFI_DEVICE_PATH_PROTOCOL*) {
  const bool wanted = HasProtocol(drive, EFI_BLOCK_IO_PROTOCOL::kGuid) &&
                      IsDriveTurnedOff(DevicePath::OfHandle(drive), gSettings);
  return wanted ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS EFIAPI Start(Binding* self, EFI_HANDLE drive, EFI_DEVICE_PATH_PROTOCOL*) {
  void* blockIo = nullptr;
  return gBS->OpenProtocol(drive, &EFI_BLOCK_IO_PROTOCOL::kGuid, &blockIo,
                           self->DriverBindingHandle, drive, EFI_OPEN_PROTOCOL_BY_DRIVER);
}

EFI_STATUS EFIAPI Stop(Binding* self, EFI_HANDLE drive, size_t, EFI_HANDLE*) {
  return gBS->CloseProtocol(drive, &EFI_BLOCK_IO_PROTOCOL::kGuid, self->DriverBindingHandle, drive);
}

Binding gBinding{Supported, Start, Stop, kPlatformDriverVersion};

}  // namespace

bool IsDriveTurnedOff(const DevicePath& drive, const SETUP_DATA& setup) {
  if (drive.FindNode(MESSAGING_DEVICE_PATH, MSG_USB_DP)) return !setup.usbStorageSupport;
  const auto sata = drive.FindNode(MESSAGING_DEVICE_PATH, MSG_SATA_DP);
  if (!sata) return false;
  const auto port = RecordFrom<SATA_DEVICE_PATH>(sata->bytes).HbaPortNumber;
  return !setup.sataController ||
         (port < std::size(setup.sataPortEnabled) && !setup.sataPortEnabled[port]);
}

void InstallDriveFilter() {
  const auto setup = ReadRecordVariable<SETUP_DATA>();
  if (!setup) return;
  gSettings = *setup;
  gBinding.ImageHandle = gBinding.DriverBindingHandle = gImageHandle;
  InstallProtocol(gBinding.DriverBindingHandle, gBinding);
}

}  // namespace qx
