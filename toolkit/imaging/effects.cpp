#include "toolkit/imaging/effects.h"

#include <SkBitmap.h>
#include <SkCanvas.h>
#include <SkColorFilter.h>

#include <memory>

namespace qx {
namespace {

constexpr int kBlurReach = 10;
constexpr int kBlurWindow = 2 * kBlurReach + 1;

SkRect ToSkRect(const Rect& rect) {
  return SkRect::Make(SkIRect{rect.left, rect.top, rect.right, rect.bottom});
}

// A canvas is too large for the firmware's stack.
std::unique_ptr<SkCanvas> CanvasOver(CBitmap& bitmap) {
  return std::make_unique<SkCanvas>(bitmap.AsSkBitmap());
}

SkMatrix Rotation(int degrees, Point pivot) {
  SkMatrix matrix;
  matrix.setRotate(degrees, pivot.x, pivot.y);
  return matrix;
}

struct ChannelSums {
  void Add(Pixel32 pixel, int times) {
    red += times * static_cast<uint8_t>(pixel >> 16);
    green += times * static_cast<uint8_t>(pixel >> 8);
    blue += times * static_cast<uint8_t>(pixel);
  }
  Pixel32 Average() const {
    return kBlack | red / kBlurWindow << 16 | green / kBlurWindow << 8 | blue / kBlurWindow;
  }

  int red = 0;
  int green = 0;
  int blue = 0;
};

// Writes each row as a column, so that a second call does the other direction and turns it back.
void BlurRowsIntoColumns(const CBitmap& source, CBitmap& target) {
  const int last = source.Width() - 1;
  for (int y = 0; y < source.Height(); ++y) {
    const Pixel32* row = source.Row(y);
    ChannelSums sums;
    for (int x = -kBlurReach; x <= kBlurReach; ++x) sums.Add(row[std::clamp(x, 0, last)], 1);
    for (int x = 0; x <= last; ++x) {
      target.Row(x)[y] = sums.Average();
      sums.Add(row[std::min(x + kBlurReach + 1, last)], 1);
      sums.Add(row[std::max(x - kBlurReach, 0)], -1);
    }
  }
}

}  // namespace

void StretchBitmap(CBitmap& target, const Rect& area, const CBitmap& source) {
  SkPaint paint;
  paint.setFilterQuality(kLow_SkFilterQuality);
  CanvasOver(target)->drawBitmapRect(source.AsSkBitmap(), ToSkRect(area), &paint);
}

Rect RotatedBounds(const Rect& area, int degrees, Point pivot) {
  // Rotating about the origin makes the result the same wherever on the screen the area lies.
  SkRect box = ToSkRect(area.Moved(-pivot.x, -pivot.y));
  Rotation(degrees, {}).mapRect(&box);
  const SkIRect whole = box.round();
  return Rect{whole.fLeft, whole.fTop, whole.fRight, whole.fBottom}.Grown(1).Moved(pivot.x,
                                                                                   pivot.y);
}

Ref<CBitmap> RotateBitmap(const CBitmap& source, Point origin, int degrees, Point pivot) {
  const Rect bounds = RotatedBounds(Rect::At(origin, source.GetSize()), degrees, pivot);
  Ref<CBitmap> rotated = CBitmap::Create(bounds.GetSize());
  if (!rotated) return nullptr;
  SkPaint paint;
  paint.setFilterQuality(kLow_SkFilterQuality);
  paint.setAntiAlias(true);
  const auto canvas = CanvasOver(*rotated);
  canvas->concat(Rotation(degrees, {pivot.x - bounds.left, pivot.y - bounds.top}));
  canvas->drawBitmap(source.AsSkBitmap(), origin.x - bounds.left, origin.y - bounds.top, &paint);
  return rotated;
}

Ref<CBitmap> ApplyColorMatrix(const CBitmap& source, std::span<const float, 20> matrix) {
  Ref<CBitmap> filtered = CBitmap::Create(source.GetSize());
  if (!filtered) return nullptr;
  SkPaint paint;
  paint.setColorFilter(SkColorFilter::MakeMatrixFilterRowMajor255(matrix.data()));
  CanvasOver(*filtered)->drawBitmap(source.AsSkBitmap(), 0, 0, &paint);
  return filtered;
}

void BlurBitmap(CBitmap& bitmap) {
  const Ref<CBitmap> turned = CBitmap::Create({bitmap.Height(), bitmap.Width()});
  if (!turned) return;
  BlurRowsIntoColumns(bitmap, *turned);
  BlurRowsIntoColumns(*turned, bitmap);
}

}  // namespace qx
