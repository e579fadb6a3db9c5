#include "board/boot_phase/devices.h"

#include "runtime/event.h"
#include "runtime/services.h"
#include "runtime/variable.h"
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

}  // namespace

void ConnectPciBuses() {
  for (EFI_HANDLE bridge : LocateHandles<EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL>()) {
    gBS->ConnectController(bridge, nullptr, nullptr, false);
  }
  SignalEventGroup(kRootBridgesConnected);
}

void ConnectPciClass(uint8_t baseClass, bool recursive) {
  for (EFI_HANDLE function : LocateHandles<EFI_PCI_IO_PROTOCOL>()) {
    if (PciBaseClass(function) == baseClass) {
      gBS->ConnectController(function, nullptr, nullptr, recursive);
    }
  }
}

void ConnectRemainingDevices() {
  const bool withNetwork = IsNetworkStackOn();
  for (EFI_HANDLE function : LocateHandles<EFI_PCI_IO_PROTOCOL>()) {
    if (withNetwork || PciBaseClass(function) != PCI_CLASS_NETWORK) {
      gBS->ConnectController(function, nullptr, nullptr, true);
    }
  }
}

}  // namespace qx
