// Places pictures and lines of text on the graphics screen, and keeps track of the logo's area.
#pragma once

#include <string_view>

#include "core/console/graphics_screen.h"
#include "uefi/board/post_services.h"

namespace qx {

struct ImagePosition {
  IMAGE_PLACEMENT placement = IMAGE_PLACEMENT::Absolute;
  intptr_t x = 0;
  intptr_t y = 0;
};

// Whether a picture larger than the screen may switch to a mode that holds it.
enum class ModeChange : bool { Forbidden, Allowed };

// The full logo mode: logo pictures are fitted into 40 per cent of the screen.
extern bool gFitLogo;

// The union of the logo pictures drawn last.
extern PixelRect gLogoBounds;

// The resolution in which a picture was drawn last; an image is started in it.
extern std::optional<PixelSize> gPostResolution;

// Pictures drawn while one of these lives are logo pictures; together they make up gLogoBounds.
class ScopedLogoDrawing {
 public:
  ScopedLogoDrawing();
  ScopedLogoDrawing(const ScopedLogoDrawing&) = delete;
  ~ScopedLogoDrawing();
};

// Draws a BMP or JPEG file and gives the picture's own size. One that is too large for the screen
// is left out, and that is no failure.
Result<PixelSize> DrawImageFile(ByteView file, ImagePosition position, ModeChange modeChange);

// Clips the picture to the screen.
void BltImageAtPlacement(PixelView picture, ImagePosition position);

// The screen within gLogoBounds as a BMP file; empty when nothing can be read.
Buffer CaptureLogoAreaAsBmp();

// One line in the firmware's own font.
Result<Picture> RenderTextBitmap(std::u16string_view text, Pixel foreground, Pixel background);

}  // namespace qx
