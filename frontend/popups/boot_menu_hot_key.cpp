#include "frontend/popups/boot_menu_hot_key.h"

#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "runtime/variable.h"
#include "uefi/board/setup_variables.h"

namespace qx {
namespace {

constexpr VariableId kBoardItemControl{BOARD_ITEM_CONTROL::kName, BOARD_ITEM_CONTROL::kGuid};

// A board whose variable is missing or damaged has not offered the key.
bool BoardOffersBootMenuKey() {
  const Result<BOARD_ITEM_CONTROL> items = GetEfiVariable<BOARD_ITEM_CONTROL>(kBoardItemControl);
  return items && items->bootMenuKey != 0;
}

}  // namespace

void HotKeyBootMenu() {
  if (!gQxModePage || gShownPage != gQxModePage) return;
  if (!BoardOffersBootMenuKey()) return;
  if (gPageServices.openBootMenu) gPageServices.openBootMenu();
}

}  // namespace qx
