#include "core/boot/boot_popup.h"

#include "core/boot/boot_menu.h"
#include "core/boot/enumeration.h"
#include "core/boot/launch.h"
#include "core/console/text_mode.h"
#include "core/console/text_screen.h"
#include "core/post/front_end.h"
#include "core/post/post_state.h"
#include "core/variables/defaults.h"

namespace qx {

std::vector<BOOT_POPUP_ITEM> gBootPopupItems;
uint16_t gBootPopupSelection = 0;

EFI_STATUS LoadBootPopupItems() {
  gFrontEnd.consoleReadyNotify();
  const uint16_t count = CountBootMenuItems();
  WriteVariable(kBootMenuCountVariable, kVolatileBootVariable, BytesOf(count));
  const EFI_STATUS status = InitializeVariableCache(&gStdDefaults);
  if (EFI_ERROR(status)) return status;
  SetTextScreenSize({kMaxTextColumns, kMaxTextRows});

  gBootPopupItems.clear();
  for (uint32_t index = 0; index < count; ++index) {
    gBootPopupItems.push_back({FindBootMenuItem(index)->Name(), index});
  }
  return status;
}

void LaunchBootPopupChoice() {
  if (gSetupRequested) return;
  BootByMenuIndex(gBootPopupSelection);
  for (size_t index = 0; index < gBootPopupItems.size(); ++index) {
    if (index != gBootPopupSelection && !IsBootMenuItemDisabled(index)) BootByMenuIndex(index);
  }
}

}  // namespace qx
