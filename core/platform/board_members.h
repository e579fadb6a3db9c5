// The board maker's and the processor code's members of the engine's hooks.
#pragma once

#include "runtime/bytes.h"

namespace qx {

// HOOK_DRAW_POST_SCREEN.
void ResetOnRequest();
void LoadBoardImageFor4K();

// HOOK_LEGACY_BOOT_RETURNED: the other devices of a legacy option's group get their turn.
void LegacyBootCurrentHook();

// HOOK_BEFORE_SETUP_MENU: reads "Setup" into a copy of its own, which nothing uses.
void ReadSetupCopy();

// HOOK_BEFORE_SETUP_RESET.
void ClearCmosResetBit();
void ReadAmdSetup();

// HOOK_BEFORE_MENU_BOOT.
void ResetOnFlashUpdateBootMode();

// HOOK_SETUP_START: each keeps a copy of the processor's settings on the processors it knows.
void CheckAmdPlatformA();
void CheckAmdPlatformB();
void CheckAmdPlatformC();

// What CheckAmdPlatformA, B and C keep, for board code to come.
struct PROCESSOR_SETTINGS_COPY {
  Bytes value;
  bool taken = false;
};
extern PROCESSOR_SETTINGS_COPY gAmdPlatformA;
extern PROCESSOR_SETTINGS_COPY gAmdPlatformB;
extern PROCESSOR_SETTINGS_COPY gAmdPlatformC;

}  // namespace qx
