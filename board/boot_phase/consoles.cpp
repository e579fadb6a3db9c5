#include "board/boot_phase/consoles.h"

#include "board/boot_phase/devices.h"
#include "board/boot_phase/display_modes.h"
#include "runtime/event.h"
#include "runtime/services.h"
#include "uefi/bds.h"
#include "uefi/device_path.h"
#include "uefi/pci_io.h"
#include "uefi/simple_text_input.h"
#include "uefi/simple_text_output.h"

namespace qx {
namespace {

constexpr size_t kTextColumns = 100;
constexpr size_t kTextRows = 31;

// The consoles themselves carry the same protocols as their devices, but no device path.
bool IsDevice(EFI_HANDLE handle) {
  return HasProtocol(handle, EFI_DEVICE_PATH_PROTOCOL::kGuid);
}

void JoinConsole(EFI_HANDLE device, const EFI_GUID& console) {
  if (HasProtocol(device, console)) return;
  gBS->InstallProtocolInterface(&device, &console, EFI_NATIVE_INTERFACE, nullptr);
  gBS->ConnectController(device, nullptr, nullptr, true);
}

void JoinDisplays() {
  for (EFI_HANDLE handle : LocateHandles<EFI_GRAPHICS_OUTPUT_PROTOCOL>()) {
    if (!IsDevice(handle)) continue;
    PutSetupModeFirst(*HandleProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(handle));
    // The console tries a device only once, so its text output has to be there beforehand.
    gBS->ConnectController(handle, nullptr, nullptr, false);
    JoinConsole(handle, EFI_CONSOLE_OUT_DEVICE);
  }
}

void EFIAPI JoinKeyboards(EFI_EVENT, void*) {
  for (EFI_HANDLE handle : LocateHandles<EFI_SIMPLE_TEXT_INPUT_PROTOCOL>()) {
    if (IsDevice(handle)) JoinConsole(handle, EFI_CONSOLE_IN_DEVICE);
  }
}

// The driver keeps a smaller text mode when it finds one, so the board starts in the right one.
void SelectTextMode(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& console) {
  for (int32_t mode = 0; mode < console.Mode->MaxMode; ++mode) {
    size_t columns = 0;
    size_t rows = 0;
    if (EFI_ERROR(console.QueryMode(&console, mode, &columns, &rows))) continue;
    if (columns == kTextColumns && rows == kTextRows) {
      console.SetMode(&console, mode);
      break;
    }
  }
  console.EnableCursor(&console, false);
}

}  // namespace

void ConnectConsoles() {
  ConnectPciClass(PCI_CLASS_DISPLAY, false);
  JoinDisplays();
  if (gST->ConOut) SelectTextMode(*gST->ConOut);

  ConnectPciClass(PCI_CLASS_SERIAL, true);
  JoinKeyboards(nullptr, nullptr);
  if (auto watch = WatchProtocol(EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid, JoinKeyboards)) {
    watch->Release();
  }
}

}  // namespace qx
