// The roles of the standing popups, each registered beside its popup: the list popup's rows, the
// progress bar, and Esc on a popup, which reaches its root.
#pragma once

namespace qx {

// Once, before the first popup is shown.
void RegisterPopupRoles();

}  // namespace qx
