// The engine's thin layer over the graphics output: its modes, and the screen as a whole.
#pragma once

#include <optional>

#include "runtime/imaging/picture.h"
#include "uefi/console_control.h"

namespace qx {

// Null while there is none.
extern EFI_GRAPHICS_OUTPUT_PROTOCOL* gGraphicsOutput;
extern EFI_CONSOLE_CONTROL_PROTOCOL* gConsoleControl;

// The power-on screen is the graphical one, with the logo.
extern bool gLogoEnabled;

struct PixelRect {
  size_t x = 0;
  size_t y = 0;
  size_t width = 0;
  size_t height = 0;

  friend constexpr bool operator==(PixelRect, PixelRect) = default;
};

// The first handle of a real display, as against a console splitter's; or null.
EFI_HANDLE FindDisplayHandle();

// Sets gGraphicsOutput anew and says whether there is one.
bool LocateGraphicsOutput();

// Does nothing without Console Control.
void SetConsoleMode(EFI_CONSOLE_CONTROL_SCREEN_MODE mode);

// Zero by zero without a graphics output.
PixelSize GetGraphicsResolution();

// Nothing for a mode that cannot be queried.
std::optional<PixelSize> QueryModeResolution(EFI_GRAPHICS_OUTPUT_PROTOCOL& output, uint32_t mode);

// Sets the mode whose size differs least; of equals, the last.
void SetBestGraphicsMode(PixelSize wanted);

void ClearGraphicsScreen();

// Only on the logo screen.
void FillScreenRect(PixelRect rect, Pixel colour);

// Whether or not the logo is up.
Result<Picture> ReadScreenRect(PixelRect rect);
void WriteScreenRect(PixelView picture, size_t x = 0, size_t y = 0);

}  // namespace qx
