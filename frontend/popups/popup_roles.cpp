#include "frontend/popups/popup_roles.h"

#include "frontend/popups/list_popup.h"
#include "frontend/popups/message_box.h"
#include "frontend/popups/progress_popup.h"

namespace qx {

void RegisterPopupRoles() {
  RegisterListPopupRoles();
  RegisterMessageBoxRoles();
  RegisterProgressPopupRoles();
}

}  // namespace qx
