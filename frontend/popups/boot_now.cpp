#include "frontend/popups/boot_now.h"

#include "core/boot/boot_popup.h"
#include "core/boot/launch.h"
#include "core/console/graphics_screen.h"
#include "frontend/page_display.h"
#include "runtime/services.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/desktop/gop_blitter.h"
#include "uefi/board/mouse.h"

namespace qx {
namespace {

MOUSE_PROTOCOL* PointerMouse() {
  return CDesktop::GetInstance().GetPointerDevice() ? LocateProtocol<MOUSE_PROTOCOL>() : nullptr;
}

// Runs a launch between saving setup's screen and bringing it back.
template <typename Launch>
EFI_STATUS WithScreenKept(Launch launch) {
  const PixelSize resolution = GetGraphicsResolution();
  CGopBlitter& blitter = CGopBlitter::GetInstance();
  blitter.CaptureScreen();
  MOUSE_PROTOCOL* mouse = PointerMouse();
  if (mouse) mouse->Suspend(mouse);

  const EFI_STATUS status = launch();

  if (mouse) {
    mouse->SetMode(mouse, MOUSE_MODE_GRAPHICS);
    mouse->Resume(mouse);
  }
  if (gGraphicsOutput) SetBestGraphicsMode(resolution);
  blitter.RestoreScreen();
  ShowUiPage(gCurrentPage, gFocusBinding);
  return status;
}

}  // namespace

EFI_STATUS BootMenuItemNow(size_t item) {
  return WithScreenKept([item] {
    gBootPopupSelection = static_cast<uint16_t>(item);
    return BootByMenuIndex(item);
  });
}

}  // namespace qx
