#include "frontend/popups/input_panel_placement.h"

#include "frontend/pages/start_page.h"
#include "frontend/popups/list_popup.h"
#include "frontend/popups/message_box.h"
#include "frontend/popups/password_popup.h"
#include "toolkit/widgets/input_panel/input_panel_bridge.h"
#include "toolkit/widgets/input_panel/pointer_image_panel.h"

namespace qx {
namespace {

bool HidesPanel(const UI_NODE& root) {
  return &root == MessageBoxRoot() || &root == PasswordPopupRoot() || &root == ListPopupRoot() ||
         &root == StartPageRoot();
}

}  // namespace

// A popup hides the panel also when it is already hidden: a box of the password popup may have
// opened it again, and the message that the popup shows next goes in front of it.
void PlaceInputPanel(const UI_NODE& root) {
  if (HidesPanel(root)) {
    HidePointerPanel();
    return;
  }
  if (IsPointerPanelHidden()) {
    RevealPointerPanel();
    return;
  }
  if (!IsPointerPanelActive()) return;
  CPointerImagePanel* panel = GetPointerPanelWidget();
  if (CViewElement* element = panel ? panel->GetElement() : nullptr) element->BringToFront();
}

}  // namespace qx
