// Pixels as the graphics output takes them, and a view of a rectangle of them.
#pragma once

#include <span>

#include "uefi/graphics_output.h"

namespace qx {

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

struct PixelSize {
  uint32_t width = 0;
  uint32_t height = 0;

  constexpr uint64_t Area() const { return uint64_t{width} * height; }
  constexpr bool FitsIn(PixelSize room) const {
    return width <= room.width && height <= room.height;
  }
  friend constexpr bool operator==(PixelSize, PixelSize) = default;
};

// A picture has fewer pixels than this, which keeps its bytes below 4 GiB.
inline constexpr uint64_t kPixelCountLimit = 0x40000000;

// Rows follow each other without padding, the top one first.
struct PixelView {
  Pixel* pixels = nullptr;
  PixelSize size;

  std::span<Pixel> Row(size_t y) const { return {pixels + y * size.width, size.width}; }
};

// Resizes the source to fill the destination, whose reserved bytes stay as they are.
void ScaleBitmapBilinear(PixelView source, PixelView destination);

}  // namespace qx
