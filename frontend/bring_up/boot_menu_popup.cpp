#include "frontend/bring_up/boot_menu_popup.h"

#include <vector>

#include "core/boot/boot_menu.h"
#include "core/boot/boot_popup.h"
#include "core/console/graphics_screen.h"
#include "core/hooks/hook_table.h"
#include "core/post/post_state.h"
#include "core/strings/hii_strings.h"
#include "frontend/bring_up/graphical_setup.h"
#include "frontend/page_display.h"
#include "frontend/popups/list_popup.h"
#include "runtime/services.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/desktop/gop_blitter.h"
#include "uefi/board/mouse.h"

namespace qx {
namespace {

// Each name is registered once; the menu is shown at most a few times in a boot.
EFI_STRING_ID ItemText(size_t index) {
  if (IsBootMenuItemDisabled(index)) return kHiddenItemText;
  return AddStringAllLanguages(gOwnHiiHandle, GetBootMenuItemName(index).value_or(u""));
}

MOUSE_PROTOCOL* PointerMouse() {
  return CDesktop::GetInstance().GetPointerDevice() ? LocateProtocol<MOUSE_PROTOCOL>() : nullptr;
}

}  // namespace

EFI_STATUS ShowBootMenuPopup() {
  const uint16_t count = CountBootMenuItems();
  std::vector<POPUP_MENU_ITEM> items(count + 1);
  for (uint16_t i = 0; i < count; ++i) items[i].text = ItemText(i);
  gBootPopupSelection = 0;
  items[count].text = IdOf(StringId::EnterSetup);

  ShowBootBackdrop();
  uint16_t chosen = 0;
  const EFI_STATUS status =
      ShowListPopup(gOwnHiiHandle, IdOf(StringId::SelectBootDevice), IdOf(StringId::BootMenuLegend),
                    items.data(), count + 1, &chosen);
  if (status == EFI_UNSUPPORTED) {
    // Esc: the popup answers it so, and the first row boots.
    DispatchHook(HOOK_BEFORE_BOOT_OPTIONS);
  } else if (!EFI_ERROR(status)) {
    if (items[chosen].text == IdOf(StringId::EnterSetup)) {
      gSetupRequested = true;
    } else {
      gBootPopupSelection = chosen;
    }
  }
  return status;
}

EFI_STATUS RunBootMenuPopup() {
  const PixelSize resolution = GetGraphicsResolution();
  CGopBlitter& blitter = CGopBlitter::GetInstance();
  blitter.CaptureScreen();

  LoadBootPopupItems();
  const EFI_STATUS status = ShowBootMenuPopup();
  if (MOUSE_PROTOCOL* mouse = PointerMouse()) {
    mouse->Suspend(mouse);
    mouse->Stop(mouse);
  }
  DispatchHook(HOOK_LAUNCH_POPUP_CHOICE);

  // Nothing booted, or setup was chosen.
  if (MOUSE_PROTOCOL* mouse = PointerMouse()) {
    mouse->SetMode(mouse, MOUSE_MODE_GRAPHICS);
    mouse->Resume(mouse);
  }
  if (gGraphicsOutput) SetBestGraphicsMode(resolution);
  blitter.RestoreScreen();
  return status;
}

}  // namespace qx
