// A keyboard device that carries the keys of the on-screen input panel. The boot phase joins it
// to the console like any other keyboard, so the keys reach setup as all others do.
#pragma once

#include "uefi/simple_text_input.h"

namespace qx {

EFI_STATUS InstallPanelKeyboard();

// Queues a key; a full queue drops it.
void QueuePanelKey(const EFI_INPUT_KEY& key);

}  // namespace qx
