#include "toolkit/imaging/raster.h"

namespace qx {
namespace {

void SetRow(Pixel32* row, int count, Pixel32 pixel) {
  const uint64_t pair = uint64_t{pixel} << 32 | pixel;
  int x = 0;
#pragma GCC unroll 8
  for (; x + 2 <= count; x += 2) std::memcpy(row + x, &pair, sizeof pair);
  if (x < count) row[x] = pixel;
}

// Flat colours over flat colours are the rule, so the last result is usually the next one too.
class CBlendMemo {
 public:
  Pixel32 Blend(Pixel32 source, Pixel32 destination) {
    const uint64_t operands = uint64_t{source} << 32 | destination;
    if (operands != operands_) {
      operands_ = operands;
      result_ = BlendOver(source, destination);
    }
    return result_;
  }

 private:
  uint64_t operands_ = 0;
  Pixel32 result_ = 0;
};

void BlendRow(Pixel32* row, const Pixel32* source, int count) {
  CBlendMemo memo;
  for (int x = 0; x < count; ++x) {
    const Pixel32 pixel = source[x];
    if (pixel == kTransparent) continue;
    row[x] = AlphaOf(pixel) == kOpaque ? pixel : memo.Blend(pixel, row[x]);
  }
}

void BlendFadedRow(Pixel32* row, const Pixel32* source, int count, uint8_t alpha) {
  for (int x = 0; x < count; ++x) {
    if (source[x] != kTransparent) row[x] = BlendOver(ScalePixel(source[x], alpha), row[x]);
  }
}

}  // namespace

void SetPixels(CBitmap& target, const Rect& area, Pixel32 pixel) {
  const Rect clipped = area.Intersection(target.Area());
  if (clipped.IsEmpty()) return;
  for (int y = clipped.top; y < clipped.bottom; ++y) {
    SetRow(target.Row(y) + clipped.left, clipped.Width(), pixel);
  }
}

void BlendPixels(CBitmap& target, const Rect& area, Pixel32 pixel) {
  if (AlphaOf(pixel) == kOpaque) return SetPixels(target, area, pixel);
  const Rect clipped = area.Intersection(target.Area());
  if (pixel == kTransparent || clipped.IsEmpty()) return;
  Pixel32 under = kTransparent;
  Pixel32 result = pixel;
  for (int y = clipped.top; y < clipped.bottom; ++y) {
    Pixel32* row = target.Row(y);
#pragma GCC unroll 4
    for (int x = clipped.left; x < clipped.right; ++x) {
      if (row[x] != under) [[unlikely]] {
        under = row[x];
        result = BlendOver(pixel, under);
      }
      row[x] = result;
    }
  }
}

void BlendBitmap(CBitmap& target, const Rect& area, const CBitmap& source, Point origin,
                 uint8_t alpha) {
  const Rect clipped =
      area.Intersection(target.Area()).Intersection(Rect::At(origin, source.GetSize()));
  if (clipped.IsEmpty()) return;
  for (int y = clipped.top; y < clipped.bottom; ++y) {
    Pixel32* to = target.Row(y) + clipped.left;
    const Pixel32* from = source.Row(y - origin.y) + (clipped.left - origin.x);
    if (alpha != kOpaque) {
      BlendFadedRow(to, from, clipped.Width(), alpha);
    } else if (source.IsOpaque()) {
      std::memcpy(to, from, clipped.Width() * sizeof(Pixel32));
    } else {
      BlendRow(to, from, clipped.Width());
    }
  }
}

void BlendCoverage(CBitmap& target, const Rect& bounds, ByteView coverage, Pixel32 pixel) {
  const Rect clipped = bounds.Intersection(target.Area());
  if (clipped.IsEmpty()) return;
  for (int y = clipped.top; y < clipped.bottom; ++y) {
    Pixel32* row = target.Row(y);
    const ByteView mask = coverage.subspan((y - bounds.top) * bounds.Width());
    for (int x = clipped.left; x < clipped.right; ++x) {
      const uint8_t covered = mask[x - bounds.left];
      if (covered != 0) row[x] = BlendOver(ScalePixel(pixel, covered), row[x]);
    }
  }
}

}  // namespace qx
