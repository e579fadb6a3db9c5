// The progress bar of the logo screen. Only a bar begun before that screen is up gets drawn.
#pragma once

#include "core/console/graphics_screen.h"

namespace qx {

// The width is rounded down to a whole number of steps.
EFI_STATUS BeginProgressBar(PixelRect rect, size_t steps);

// Moves the bar on by a step. EFI_UNSUPPORTED when none was begun.
EFI_STATUS AdvanceProgressBar();

// Lets the bar be drawn from now on, and says whether one was begun.
bool EnableProgressBarDrawing();

}  // namespace qx
