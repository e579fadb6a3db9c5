#include "core/boot/shell_watch.h"

#include "core/console/graphics_screen.h"
#include "core/post/boot_logo_table.h"
#include "runtime/event.h"
#include "runtime/services.h"
#include "uefi/simple_text_output.h"

namespace qx {
namespace {

constexpr EFI_GUID kShellProtocols[] = {
    "47C7B223-C42A-11D2-8E57-00A0C969723B"_guid,  // The old EFI shell's interface.
    "6302D008-7F9B-4F30-87AC-60C9FEF5DA4E"_guid,  // The UEFI shell protocol.
};
constexpr size_t kShellTextMode = 3;

Event gShellStartEvents[std::size(kShellProtocols)];

void EFIAPI OnShellStarted(EFI_EVENT, void*) {
  StopWatchingForShell();
  InvalidateBootLogoTable();
  ClearGraphicsScreen();
  if (auto* console = gST->ConOut) {
    console->ClearScreen(console);
    console->EnableCursor(console, true);
    console->SetMode(console, kShellTextMode);
  }
}

}  // namespace

void WatchForShellStart() {
  for (size_t i = 0; i < std::size(kShellProtocols); ++i) {
    gShellStartEvents[i] = WatchProtocol(kShellProtocols[i], OnShellStarted).ValueOr({});
  }
}

void StopWatchingForShell() {
  for (Event& event : gShellStartEvents) event.Close();
}

}  // namespace qx
