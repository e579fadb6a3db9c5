// Booting a boot menu item from setup's screen. The screen is saved and the pointer paused first;
// when the loader returns, the mode, the screen, the pointer and the current page with its focus
// come back, so that setup can be used again. (The shell is the commands' LaunchShell.)
#pragma once

#include <cstddef>

#include "core/console/graphics_screen.h"
#include "uefi/base.h"
#include "uefi/board/mouse.h"

namespace qx {

// Lives around one or more launches: remembers the mode at once; BeforeLaunch saves the screen
// (the first time) and pauses the pointer. When anything was saved, the end brings back the
// pointer, the mode, the screen and the current page with its focus.
class CKeptScreen {
 public:
  CKeptScreen();
  CKeptScreen(const CKeptScreen&) = delete;
  CKeptScreen& operator=(const CKeptScreen&) = delete;
  ~CKeptScreen();

  void BeforeLaunch();

 private:
  PixelSize resolution_;
  MOUSE_PROTOCOL* mouse_ = nullptr;
  bool captured_ = false;
};

// Boots a boot menu item (gBootPopupSelection follows it), and returns the launch's status.
EFI_STATUS BootMenuItemNow(size_t item);

}  // namespace qx
