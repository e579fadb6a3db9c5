// The few pixel loops that nearly all of the screen is made by. They use integers only and are
// several times quicker than the graphics library's general ones. Each clips to its bitmaps.
#pragma once

#include "toolkit/imaging/bitmap.h"

namespace qx {

void SetPixels(CBitmap& target, const Rect& area, Pixel32 pixel);
void BlendPixels(CBitmap& target, const Rect& area, Pixel32 pixel);

// The part inside `area` of a source whose top left corner lies at `origin`.
void BlendBitmap(CBitmap& target, const Rect& area, const CBitmap& source, Point origin,
                 uint8_t alpha = kOpaque);

// Paints `pixel` through a mask of one byte for every pixel of `bounds`.
void BlendCoverage(CBitmap& target, const Rect& bounds, ByteView coverage, Pixel32 pixel);

}  // namespace qx
