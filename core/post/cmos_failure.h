// Lets the board tell the user that its CMOS settings were lost or changed.
#pragma once

namespace qx {

// May replace whatever boot flow was asked for by a request for setup.
void HandleCmosFailure();

}  // namespace qx
