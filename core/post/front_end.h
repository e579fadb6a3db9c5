// The door from the engine to the graphical front end, which takes its inputs from the engine's
// globals. The driver's entry point fills gFrontEnd; without a front end, setup is not found.
#pragma once

#include "uefi/base.h"

namespace qx {

struct FrontEnd {
  // Shows setup, and first the boot menu when that is the POST stage. Does not return when a saved
  // change needs a reset.
  EFI_STATUS (*startGraphicalSetup)() = [] { return EFI_NOT_FOUND; };

  // The one-time step before setup's menu or the boot menu is shown.
  void (*consoleReadyNotify)() = [] {};
};

extern FrontEnd gFrontEnd;

// Stops the hot-key timer, brings the title line up to date and runs the front end.
EFI_STATUS RunSetupUi();

}  // namespace qx
