// The board's boot phase. The platform enters it when its own drivers have started; it starts the
// drivers of our volume, brings up consoles and devices, and hands over to the POST/boot flow.
#include "board/boot_phase/boot_events.h"
#include "board/boot_phase/boot_mode_request.h"
#include "board/boot_phase/console_control.h"
#include "board/boot_phase/consoles.h"
#include "board/boot_phase/devices.h"
#include "board/boot_phase/drive_options.h"
#include "board/boot_phase/key_code_reader.h"
#include "runtime/debug.h"
#include "runtime/device_path.h"
#include "runtime/event.h"
#include "runtime/hardware.h"
#include "runtime/services.h"
#include "uefi/bds.h"
#include "uefi/board/post_services.h"
#include "uefi/dxe_services.h"
#include "uefi/simple_file_system.h"
#include "uefi/simple_text_output.h"

namespace qx {
namespace {

// Where tools/rom.py puts our volume.
constexpr uintptr_t kVolumeAddress = 0xFF000000;
constexpr size_t kVolumeSize = 12 << 20;

constexpr char16_t kFirmwareVendor[] = u"QX Setup";

EFI_DXE_SERVICES& DxeServices() {
  return *static_cast<EFI_DXE_SERVICES*>(GetConfigurationTable(EFI_DXE_SERVICES::kGuid));
}

// The operating system reads the name, so it lives in runtime memory.
void SetFirmwareVendor() {
  void* name = nullptr;
  if (EFI_ERROR(gBS->AllocatePool(EfiRuntimeServicesData, sizeof kFirmwareVendor, &name))) return;
  gST->FirmwareVendor =
      static_cast<char16_t*>(std::memcpy(name, kFirmwareVendor, sizeof kFirmwareVendor));
  gST->Hdr.CRC32 = 0;
  gBS->CalculateCrc32(gST, gST->Hdr.HeaderSize, &gST->Hdr.CRC32);
}

void StartVolumeDrivers() {
  EFI_HANDLE volume = nullptr;
  const EFI_STATUS status = DxeServices().ProcessFirmwareVolume(
      reinterpret_cast<const void*>(kVolumeAddress), kVolumeSize, &volume);
  if (EFI_ERROR(status)) DebugPrint("Boot phase: our volume cannot be read: %r\n", status);
  DxeServices().Dispatch();
}

void Announce(const EFI_GUID& milestone) {
  EFI_HANDLE handle = nullptr;
  gBS->InstallProtocolInterface(&handle, &milestone, EFI_NATIVE_INTERFACE, nullptr);
  DxeServices().Dispatch();
}

// Without the driver, as after a failed update, a loader on a drive can still rescue the machine.
void StartDefaultLoaders() {
  SignalEventGroup(EFI_EVENT_GROUP_READY_TO_BOOT);
  for (EFI_HANDLE volume : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    const DevicePath path = BuildFileDevicePath(volume, EFI_REMOVABLE_MEDIA_FILE_NAME);
    EFI_HANDLE loader = nullptr;
    if (EFI_ERROR(gBS->LoadImage(true, gImageHandle, path.Get(), nullptr, 0, &loader))) continue;
    gBS->StartImage(loader, nullptr, nullptr);
  }
}

void EFIAPI RunBootPhase(EFI_BDS_ARCH_PROTOCOL*) {
  SetFirmwareVendor();
  StartVolumeDrivers();
  ConnectPciBuses();
  SignalEventGroup(EFI_END_OF_DXE_EVENT_GROUP);
  Announce(EFI_DXE_SMM_READY_TO_LOCK);
  StartCardDrivers();

  ConnectConsoles();
  InstallKeyCodeReader();
  InstallConsoleControl();

  ConnectRemainingDevices();
  UpdateDriveOptions();
  ApplyBootModeRequest();
  Announce(kDevicesConnectedGuid);

  if (const auto* post = LocateProtocol<POST_SERVICES_PROTOCOL>()) {
    // The flow returns only from its special flow, which it clears on the way out.
    for (;;) post->RunBootFlow();
  }
  StartDefaultLoaders();
  gST->ConOut->OutputString(gST->ConOut, u"QX Setup did not start, and no drive has a loader.\r\n");
  hardware::Halt();
}

EFI_BDS_ARCH_PROTOCOL gBootPhase{RunBootPhase};

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  return InstallProtocol(gBootPhase);
}

}  // namespace qx
