#include "toolkit/desktop/gop_blitter.h"

namespace qx {

CGopBlitter& CGopBlitter::GetInstance() {
  static auto* const instance = new CGopBlitter;
  return *instance;
}

void CGopBlitter::Initialize(EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics) {
  graphics_ = graphics;
  screenSize_ = ModeSize();
  savedScreen_ = nullptr;
}

Size CGopBlitter::ModeSize() const {
  if (!graphics_) return {};
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode = *graphics_->Mode->Info;
  return {static_cast<int>(mode.HorizontalResolution), static_cast<int>(mode.VerticalResolution)};
}

void CGopBlitter::BlitRects(std::span<const Rect> rects, const CBitmap& screen) {
  for (const Rect& rect : rects) Blt(EfiBltBufferToVideo, screen, rect);
}

void CGopBlitter::CaptureScreen() {
  savedScreen_ = nullptr;  // Its memory may be what the new one needs.
  savedScreen_ = CBitmap::Create(ModeSize());
  if (savedScreen_) Blt(EfiBltVideoToBltBuffer, *savedScreen_, savedScreen_->Area());
}

void CGopBlitter::RestoreScreen() {
  if (savedScreen_) Blt(EfiBltBufferToVideo, *savedScreen_, savedScreen_->Area());
}

void CGopBlitter::Blt(EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, const CBitmap& bitmap,
                      const Rect& area) {
  if (!graphics_ || area.IsEmpty()) return;
  auto* pixels =
      reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(const_cast<Pixel32*>(bitmap.Row(0)));
  graphics_->Blt(graphics_, pixels, operation, area.left, area.top, area.left, area.top,
                 area.Width(), area.Height(), bitmap.RowBytes());
}

}  // namespace qx
