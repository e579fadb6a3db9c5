// The roles of the standing popups: the list popup's rows, the progress bar, and Esc on a popup's
// buttons.
#pragma once

namespace qx {

// Once, before the first popup is shown.
void RegisterPopupRoles();

}  // namespace qx
