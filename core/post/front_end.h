// The door from the engine to the graphical front end, which takes its inputs from the engine's
// globals. The driver's entry point fills gFrontEnd; without a front end, setup is not found.
#pragma once

#include "uefi/board/board_setup.h"

namespace qx {

// Runs HOOK_BEFORE_SETUP_MENU, with the second password, the first time it is called.
void RunBeforeSetupMenuOnce();

struct FrontEnd {
  // Shows setup, and first the boot menu when that is the POST stage. Does not return when a saved
  // change needs a reset.
  EFI_STATUS (*startGraphicalSetup)() = [] { return EFI_NOT_FOUND; };

  // The one-time step before setup's menu or the boot menu is shown. The front end's own runs the
  // same hook.
  void (*consoleReadyNotify)() = RunBeforeSetupMenuOnce;

  // For BOARD_SETUP_PROTOCOL: the "Edit Box" popup, the word that tells which kind of commit an
  // edit box is reporting, and the file dialog for an overclocking profile on a USB drive.
  uint64_t (*showEditBox)(void* a, void* b, void* c, void* d, void* e) =
      [](void*, void*, void*, void*, void*) -> uint64_t { return EFI_NOT_FOUND; };
  uint64_t (*editBoxCommitWord)() = []() -> uint64_t { return 0; };
  using FileDialog = EFI_STATUS (*)(BOARD_FILE_CALLBACK callback);
  FileDialog launchOcProfileFromUsb = [](BOARD_FILE_CALLBACK) { return EFI_NOT_FOUND; };
};

extern FrontEnd gFrontEnd;

// Asks for the second password, stops the hot-key timer, brings the title line up to date and runs
// the front end.
EFI_STATUS RunSetupUi();

}  // namespace qx
