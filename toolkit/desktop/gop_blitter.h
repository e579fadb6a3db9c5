// Copies pixels between memory and the display through Graphics Output.
#pragma once

#include <span>

#include "toolkit/imaging/bitmap.h"
#include "uefi/graphics_output.h"

namespace qx {

class CGopBlitter {
 public:
  static CGopBlitter& GetInstance();

  // Takes the size of the current mode, and forgets any saved screen.
  void Initialize(EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics);
  EFI_GRAPHICS_OUTPUT_PROTOCOL* GetGraphicsOutput() const { return graphics_; }
  Size GetScreenSize() const { return screenSize_; }

  void BlitRects(std::span<const Rect> rects, const CBitmap& screen);

  // Without memory nothing is saved, and nothing restored.
  void CaptureScreen();
  void RestoreScreen();

 private:
  Size ModeSize() const;
  void Blt(EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, const CBitmap& bitmap, const Rect& area);

  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics_ = nullptr;
  Size screenSize_;
  Ref<CBitmap> savedScreen_;
};

}  // namespace qx
