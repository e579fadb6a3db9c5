// Tells the board's modules, through an event group, that the power-on screen is up.
#pragma once

#include "uefi/base.h"

namespace qx {

// HOOK_DRAW_POST_SCREEN and HOOK_POST_TEXT_SCREEN. Without console input yet, the signal waits
// for it.
EFI_STATUS SignalPostScreenEventGroup();

}  // namespace qx
