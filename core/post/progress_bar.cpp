#include "core/post/progress_bar.h"

namespace qx {
namespace {

constexpr Pixel kBackgroundColour{};
constexpr Pixel kBarColour{192, 192, 192, 0};
constexpr size_t kFrameThickness = 2;

struct PROGRESS_RECORD {
  PixelRect rect;
  size_t step = 0;
  size_t position = 0;
  bool graphicsReady = false;
  bool open = false;
};

PROGRESS_RECORD gProgress;

void DrawProgressBar() {
  const auto [x, y, width, height] = gProgress.rect;
  FillScreenRect(gProgress.rect, kBackgroundColour);
  FillScreenRect({x, y, gProgress.position, height}, kBarColour);
  FillScreenRect({x, y, width, kFrameThickness}, kBarColour);
  FillScreenRect({x, y + height - kFrameThickness, width, kFrameThickness}, kBarColour);
  FillScreenRect({x, y, kFrameThickness, height}, kBarColour);
  FillScreenRect({x + width - kFrameThickness, y, kFrameThickness, height}, kBarColour);
}

}  // namespace

EFI_STATUS BeginProgressBar(PixelRect rect, size_t steps) {
  if (steps == 0) return EFI_INVALID_PARAMETER;
  gProgress.step = rect.width / steps;
  gProgress.rect = rect;
  gProgress.rect.width = gProgress.step * steps;
  gProgress.graphicsReady = false;
  gProgress.open = true;
  return EFI_SUCCESS;
}

EFI_STATUS AdvanceProgressBar() {
  if (!gProgress.open) return EFI_UNSUPPORTED;
  gProgress.position += gProgress.step;
  if (gProgress.graphicsReady && gProgress.position <= gProgress.rect.width) DrawProgressBar();
  return EFI_SUCCESS;
}

bool EnableProgressBarDrawing() {
  gProgress.graphicsReady = true;
  return gProgress.open;
}

}  // namespace qx
