// The two power-on screens, the logo's and the text one, and the ways from one to the other.
#pragma once

#include "core/console/graphics_screen.h"

namespace qx {

// What stands in for the prompt on screens so large that the firmware's font cannot be read.
inline constexpr EFI_GUID kLargeScreenPromptFile = "88EAB212-C64F-4DE0-B83C-0DBE614EEACC"_guid;
bool IsLargeScreen();

// The board's setting for the line that names the setup keys; nothing when it cannot be read.
std::optional<bool> ReadPromptSetting();

// Members of the hook that draws the graphical screen.
void DrawPostLogoAndPrompt();
void DrawSecondPostImage();

void DrawTextPostScreen();

// Wipes the graphics screen and tells the operating system that the logo is gone.
void EraseLogo();

// Around text-mode work. Only the logo screen is kept as pixels; the text one is drawn anew.
std::optional<Picture> SaveGraphicsScreen();
void RestoreGraphicsScreen(std::optional<Picture> saved);

}  // namespace qx
