#include "frontend/bring_up/setup_desktop_host.h"

#include "core/hooks/hook_table.h"
#include "frontend/bring_up/graphical_setup.h"
#include "frontend/page_display.h"
#include "frontend/screen.h"
#include "toolkit/desktop/desktop.h"

namespace qx {

KEY_ACTION CSetupDesktopHost::MapKeyToAction(const KEY_RECORD& key) {
  const KEY_ACTION action = qx::MapKeyToAction(key);
  if (action == KEY_ACTION::Escape && gShownPage == &gBootBackdropPage) {
    CDesktop::GetInstance().ExitRun();
    return KEY_ACTION::None;
  }
  return action;
}

UiScale CSetupDesktopHost::GetUiScale() const {
  return FrontEndUiScale();
}

}  // namespace qx
