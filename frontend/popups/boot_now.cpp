#include "frontend/popups/boot_now.h"

#include <utility>

#include "core/boot/boot_popup.h"
#include "core/boot/launch.h"
#include "core/console/graphics_screen.h"
#include "frontend/binding_value.h"
#include "frontend/page_display.h"
#include "frontend/ui_passes.h"
#include "runtime/services.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/desktop/gop_blitter.h"
#include "uefi/board/mouse.h"

namespace qx {
namespace {

MOUSE_PROTOCOL* PointerMouse() {
  return CDesktop::GetInstance().GetPointerDevice() ? LocateProtocol<MOUSE_PROTOCOL>() : nullptr;
}

}  // namespace

CKeptScreen::CKeptScreen() : resolution_(GetGraphicsResolution()) {}

void CKeptScreen::BeforeLaunch() {
  if (!std::exchange(captured_, true)) {
    CGopBlitter::GetInstance().CaptureScreen();
    mouse_ = PointerMouse();
  }
  if (mouse_) mouse_->Suspend(mouse_);
}

CKeptScreen::~CKeptScreen() {
  if (!captured_) return;
  if (mouse_) {
    mouse_->SetMode(mouse_, MOUSE_MODE_GRAPHICS);
    mouse_->Resume(mouse_);
  }
  if (gGraphicsOutput) SetBestGraphicsMode(resolution_);
  CGopBlitter::GetInstance().RestoreScreen();
  if (gCurrentPage) {
    MarkUiNodesDirty(*gCurrentPage);
    ApplyUiNodeDirtyLevel(*gCurrentPage);
  }
  ShowUiPage(gCurrentPage, gFocusBinding);
}

EFI_STATUS BootMenuItemNow(size_t item) {
  CKeptScreen kept;
  kept.BeforeLaunch();
  gBootPopupSelection = static_cast<uint16_t>(item);
  return BootByMenuIndex(item);
}

}  // namespace qx
