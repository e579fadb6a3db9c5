#include "frontend/bring_up/setup_desktop_host.h"

#include "core/hooks/hook_table.h"
#include "core/post/post_state.h"
#include "forms/builder/package_changes.h"
#include "frontend/bring_up/graphical_setup.h"
#include "frontend/page_display.h"
#include "frontend/pages/advanced_page.h"
#include "frontend/screen.h"
#include "frontend/ui_node.h"
#include "toolkit/desktop/desktop.h"

namespace qx {

KEY_ACTION CSetupDesktopHost::MapKeyToAction(const KEY_RECORD& key) {
  const KEY_ACTION action = qx::MapKeyToAction(key);
  if (action == KEY_ACTION::Escape && gShownPage == &gBootBackdropPage) {
    // In setup the backdrop is the top of the pages until they come, and asks first.
    if (gPostStage == POST_STAGE::GraphicalSetup && gGuiPages.exitWithoutSavingPrompt) {
      gGuiPages.exitWithoutSavingPrompt();
    } else {
      CDesktop::GetInstance().ExitRun();
    }
    return KEY_ACTION::None;
  }
  return action;
}

UiScale CSetupDesktopHost::GetUiScale() const {
  return FrontEndUiScale();
}

void CSetupDesktopHost::OnTurn() {
  ShowRequestedPage();
  if (gPackageNotifyPending) ApplyPackageChanges();
  DeleteRetiredMenuPages();
}

bool CSetupDesktopHost::CommitsPasswordOnEnter(void* record) {
  const auto* binding = static_cast<const UI_NODE_BINDING*>(record);
  return binding && binding->role == UI_ROLE::PppoePassword;
}

}  // namespace qx
