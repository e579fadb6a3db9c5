// A console input device that carries the keys of the on-screen input panel. The platform's
// console splitter takes it in among the keyboards, so the keys reach setup as any others do.
#pragma once

#include "uefi/simple_text_input.h"

namespace qx {

EFI_STATUS InstallPanelKeyboard();

// Queues a key; a full queue drops it.
void QueuePanelKey(const EFI_INPUT_KEY& key);

}  // namespace qx
