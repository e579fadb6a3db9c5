#include "toolkit/imaging/bitmap.h"

#include <SkBitmap.h>

namespace qx {

static_assert(kN32_SkColorType == kBGRA_8888_SkColorType);

Ref<CBitmap> CBitmap::Create(Size size) {
  if (size.width <= 0 || size.height <= 0 || size.width > kMaxSide || size.height > kMaxSide) {
    return nullptr;
  }
  Buffer memory = Buffer::Allocate(sizeof(Pixel32) * size.width * size.height);
  return memory ? new CBitmap(size, std::move(memory)) : nullptr;
}

SkBitmap CBitmap::AsSkBitmap() const {
  SkBitmap bitmap;
  bitmap.installPixels(SkImageInfo::MakeN32Premul(size_.width, size_.height),
                       const_cast<Pixel32*>(Row(0)), RowBytes());
  return bitmap;
}

}  // namespace qx
