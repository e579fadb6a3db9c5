// Watches for the console's protocols and puts the power-on screen up once they are all there.
#pragma once

#include "uefi/board/post_override.h"

namespace qx {

extern POST_CONSOLE_FLAGS gConsoleFlags;

// After a failure nothing is watched.
EFI_STATUS RegisterConsoleNotifications();

// Makes the text screen no larger than the console in either dimension, packing the messages
// already written to a narrower width. A console larger in both is switched to a mode of the text
// screen's size when `switchLargerConsole`; otherwise the text screen stays in its top left.
void FitTextScreenToConsole(bool switchLargerConsole);

// Sizes the text screen, asks for the power-on password, draws the power-on screen and starts the
// hot-key timer. Whoever needs the console calls it while gConsoleControl is still null.
void InitializeConsole();

}  // namespace qx
