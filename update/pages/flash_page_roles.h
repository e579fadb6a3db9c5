// The roles of the updater's page: the two lists, which show the updater's rows and report the
// chosen row to their callbacks, and Esc anywhere on the page, which asks to leave.
#pragma once

namespace qx {

// Once is enough; the page calls it before it is built.
void RegisterFlashPageRoles();

}  // namespace qx
