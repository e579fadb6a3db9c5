// The boot-menu hot key (F8 in the hot-key table): over the QX Mode page it opens the boot menu,
// when the board offers the key in its "SIBoardItemControl" variable.
#pragma once

namespace qx {

// Does nothing on any other page, or when the variable cannot be read or does not offer the key.
void HotKeyBootMenu();

}  // namespace qx
