// What the updater's page shows while a flash runs: "Processing..." in the status line and a bar
// in place of the help, redrawn at each of the flash driver's progress calls. FlashImage reaches
// these through FLASH_PROGRESS_VIEW.
#pragma once

#include <cstdint>

namespace qx {

void BeginFlashProgress();
// One desktop turn to draw the bar, and nothing else: the flash driver waits meanwhile.
void FlashProgressAdvance(uint32_t done, uint32_t total);
// After a failed flash: the help comes back, and the bar and the status line go.
void EndFlashProgress();

}  // namespace qx
