// The roles of the QX Mode page that the generic handling does not serve: the root, whose ticks
// run the monitor, the memory-profile drop-down, the boot list and its tiles, and the language
// button.
#pragma once

namespace qx {

// Once is enough; the page calls it before it is first shown.
void RegisterQxModeRoles();

}  // namespace qx
