// Puts into effect, once a boot, the stored settings that no other module reads.
#pragma once

namespace qx {

// Needs the consoles connected.
void ApplySettings();

}  // namespace qx
