// Stretching, rotating, recolouring and blurring bitmaps.
#pragma once

#include <span>

#include "toolkit/imaging/bitmap.h"

namespace qx {

void StretchBitmap(CBitmap& target, const Rect& area, const CBitmap& source);

// The box around the rotated area, with one pixel to spare on every side.
Rect RotatedBounds(const Rect& area, int degrees, Point pivot);

// The source, which lies at `origin`, rotated into a bitmap of its RotatedBounds. This and the next
// give null without memory.
Ref<CBitmap> RotateBitmap(const CBitmap& source, Point origin, int degrees, Point pivot);
Ref<CBitmap> ApplyColorMatrix(const CBitmap& source, std::span<const float, 20> matrix);

// A box blur of 21 x 21 pixels that leaves the bitmap opaque. Without memory it does nothing.
void BlurBitmap(CBitmap& bitmap);

}  // namespace qx
