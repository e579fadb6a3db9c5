#include "board/boot_phase/devices.h"

#include "runtime/device_path.h"
#include "runtime/event.h"
#include "runtime/services.h"
#include "runtime/variable.h"
#include "uefi/deferred_image_load.h"
#include "uefi/pci_io.h"
#include "uefi/pci_root_bridge_io.h"

namespace qx {
namespace {

// The platform's ACPI driver waits for this group before it fetches the emulator's tables.
constexpr EFI_GUID kRootBridgesConnected = "24A2D66F-EEDD-4086-9042-F26E4797EE69"_guid;

constexpr VariableId kNetworkStack{u"NetworkStackVar", "D1405D16-7AFC-4695-BB12-41459D3695A2"_guid};

std::optional<uint8_t> PciBaseClass(EFI_HANDLE handle) {
  auto* pci = HandleProtocol<EFI_PCI_IO_PROTOCOL>(handle);
  uint8_t code[3];
  if (!pci) return std::nullopt;
  if (EFI_ERROR(pci->Pci.Read(pci, EfiPciIoWidthUint8, PCI_CLASSCODE_OFFSET, sizeof code, code))) {
    return std::nullopt;
  }
  return code[2];
}

bool IsNetworkStackOn() {
  const auto setting = ReadVariableAllocated(kNetworkStack);
  return setting && setting->front() == 1;
}

bool IsWanted(EFI_HANDLE function) {
  return PciBaseClass(function) != PCI_CLASS_NETWORK || IsNetworkStackOn();
}

void StartCardDriver(const DevicePath& path) {
  const auto card = LocateDevicePath(EFI_PCI_IO_PROTOCOL::kGuid, path);
  if (card && !IsWanted(card->handle)) return;
  EFI_HANDLE image = nullptr;
  const EFI_STATUS status = gBS->LoadImage(false, gImageHandle, path.Get(), nullptr, 0, &image);
  if (!EFI_ERROR(status)) {
    gBS->StartImage(image, nullptr, nullptr);
  } else if (status == EFI_SECURITY_VIOLATION) {
    gBS->UnloadImage(image);
  }
}

}  // namespace

void ConnectPciBuses() {
  for (EFI_HANDLE bridge : LocateHandles<EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL>()) {
    gBS->ConnectController(bridge, nullptr, nullptr, false);
  }
  SignalEventGroup(kRootBridgesConnected);
}

void StartCardDrivers() {
  auto* deferred = LocateProtocol<EFI_DEFERRED_IMAGE_LOAD_PROTOCOL>();
  if (!deferred) return;
  EFI_DEVICE_PATH_PROTOCOL* path = nullptr;
  void* image = nullptr;
  size_t size = 0;
  BOOLEAN isBootOption = false;
  for (size_t index = 0;
       !EFI_ERROR(deferred->GetImageInfo(deferred, index, &path, &image, &size, &isBootOption));
       ++index) {
    StartCardDriver(DevicePath(path));
  }
}

void ConnectPciClass(uint8_t baseClass, bool recursive) {
  for (EFI_HANDLE function : LocateHandles<EFI_PCI_IO_PROTOCOL>()) {
    if (PciBaseClass(function) == baseClass) {
      gBS->ConnectController(function, nullptr, nullptr, recursive);
    }
  }
}

void ConnectRemainingDevices() {
  for (EFI_HANDLE function : LocateHandles<EFI_PCI_IO_PROTOCOL>()) {
    if (IsWanted(function)) gBS->ConnectController(function, nullptr, nullptr, true);
  }
}

}  // namespace qx
