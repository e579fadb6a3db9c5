// The on-screen input panel. Its keys join the console; its picture is shown by setup.
#include "board/input_panel/input_panel.h"
#include "board/input_panel/panel_keys.h"
#include "runtime/services.h"

namespace qx {

EFI_STATUS ImageMain(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  const EFI_STATUS status = InstallPanelKeyboard();
  if (EFI_ERROR(status)) return status;
  return InstallProtocol(image, InputPanel(QueuePanelKey));
}

}  // namespace qx
