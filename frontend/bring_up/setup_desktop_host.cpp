#include "frontend/bring_up/setup_desktop_host.h"

#include "core/hooks/hook_table.h"
#include "core/post/post_state.h"
#include "core/strings/hii_strings.h"
#include "forms/builder/package_changes.h"
#include "forms/controls/driver_call.h"
#include "forms/controls/refresh_events.h"
#include "frontend/bring_up/graphical_setup.h"
#include "frontend/page_display.h"
#include "frontend/pages/advanced_page.h"
#include "frontend/popups/message_box.h"
#include "frontend/screen.h"
#include "frontend/ui_node.h"
#include "frontend/ui_passes.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/widgets/controls/list_box.h"

namespace qx {
namespace {

UI_NODE* FindFirstOfType(UI_NODE& root, WIDGET_TYPE type) {
  if (root.widgetType == type) return &root;
  for (UI_NODE* child = root.firstChild; child; child = child->next) {
    if (UI_NODE* found = FindFirstOfType(*child, type)) return found;
  }
  return nullptr;
}

}  // namespace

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

// What drivers changed or signalled is taken in here, unless the loop turns inside a driver's call
// (a popup that a callback opened), which has to end first.
void CSetupDesktopHost::OnTurn() {
  ShowRequestedPage();
  if (gPackageNotifyPending) ApplyPackageChanges();
  if (gControlRefreshPending && !gInConfigCall && !gInDriverCallback) RefreshSignalledControls();
  DeleteRetiredMenuPages();
}

bool CSetupDesktopHost::CommitsPasswordOnEnter(void* record) {
  const auto* binding = static_cast<const UI_NODE_BINDING*>(record);
  return binding && binding->role == UI_ROLE::PppoePassword;
}

// The box goes back to the current page when it is answered; a popup in front, such as the date
// and time popup, stays open under it and is shown again here.
void CSetupDesktopHost::ShowInputRangeError(void* record) {
  UI_NODE* const page = gShownPage;
  const bool popupActive = gPopupActive;
  const MESSAGE_BOX_RECORD box{.title = IdOf(StringId::Error),
                               .text = IdOf(StringId::InvalidInputRange)};
  ShowMessageBox(box, static_cast<uint8_t>(MESSAGE_BOX_KIND::Ok));
  gPopupActive = popupActive;
  ShowUiPage(page, static_cast<const UI_NODE_BINDING*>(record));
}

void CSetupDesktopHost::OnInputPanelPictureCleared() {
  UI_NODE* image = gShownPage ? FindFirstOfType(*gShownPage, WIDGET_TYPE::StateImage) : nullptr;
  if (!image) return;
  RaiseDirtyLevel(*image, UI_DIRTY_LEVEL::State);
  ApplyUiNodeDirtyLevel(*image);
}

}  // namespace qx
