// The door between the engine and the graphical front end: bringing the screen, the pointer and
// the standing popups up, running setup, and tearing it down again.
#pragma once

#include "frontend/ui_node.h"
#include "uefi/board/mouse.h"
#include "uefi/graphics_output.h"

namespace qx {

// What GuiMain calls of the pages that are built on this one. Each page sets its entry when it is
// brought up; until then the entry is empty and nothing happens there.
struct GUI_PAGES {
  // The standing trees, built with the popups.
  void (*buildStartPage)() = nullptr;
  void (*buildBootOrderPopup)() = nullptr;
  void (*buildPasswordPopup)() = nullptr;
  void (*buildBbsMenuPopup)() = nullptr;
  // The setup pages, and the flash updater. Without them the backdrop stays shown.
  void (*enterAdvancedGui)() = nullptr;
  void (*enterFlashUpdater)() = nullptr;
  // The prompts that a driver's action request opens, and leaving the engine page in front.
  void (*resetWithoutSavingPrompt)() = nullptr;
  void (*saveAndExitPrompt)() = nullptr;
  void (*exitWithoutSavingPrompt)() = nullptr;
  void (*leaveCurrentForm)() = nullptr;
  // After the engine parsed forms again, the setup pages point their rows at the new records.
  // Unset: nothing shows the engine's pages, and nothing is to be done.
  void (*refreshPageControls)() = nullptr;
};
extern GUI_PAGES gGuiPages;

// The blank page behind the boot menu and while the setup pages are built. Esc on it leaves setup.
extern UI_NODE gBootBackdropPage;

// Set when the setup pages have built the engine's data; the engine's clean-up follows setup.
extern bool gSetupDataBuilt;

// EFI_NOT_FOUND without a graphics output or a pointer driver; otherwise 0 once setup has ended.
// Does not return when a saved change needs a reset.
EFI_STATUS StartGraphicalSetup();

void GuiMain();
void GuiTeardown();

// The first mode 1024 pixels wide, on the graphics output that StartGraphicalSetup found.
void SelectGraphicsMode1024();
EFI_STATUS ReadFileFromFirmwareVolumes();

// The board's pointer driver that setup started; null before, or without one.
extern MOUSE_PROTOCOL* gSetupMouse;
// Whether the pointer driver reports a button held down.
bool IsPointerButtonHeld();

// Shows the backdrop as the current page.
void ShowBootBackdrop();

}  // namespace qx
