// A shared rectangle of premultiplied 32-bit pixels, row after row without gaps.
#pragma once

#include <span>

#include "runtime/pool.h"
#include "toolkit/base/color.h"
#include "toolkit/base/geometry.h"
#include "toolkit/base/ref.h"

class SkBitmap;

namespace qx {

class CBitmap final : public CRefCounted {
 public:
  static constexpr int kMaxSide = 16384;

  // Transparent. Null for an empty or absurd size, or when there is no memory.
  static Ref<CBitmap> Create(Size size);

  Size GetSize() const { return size_; }
  int Width() const { return size_.width; }
  int Height() const { return size_.height; }
  Rect Area() const { return Rect::At({}, size_); }
  size_t RowBytes() const { return size_.width * sizeof(Pixel32); }

  Pixel32* Row(int y) { return reinterpret_cast<Pixel32*>(memory_.data() + y * RowBytes()); }
  const Pixel32* Row(int y) const { return const_cast<CBitmap*>(this)->Row(y); }
  std::span<Pixel32> Pixels() { return {Row(0), memory_.size() / sizeof(Pixel32)}; }
  std::span<const Pixel32> Pixels() const { return {Row(0), memory_.size() / sizeof(Pixel32)}; }

  // A promise that no pixel is translucent, which lets the bitmap be copied instead of blended.
  bool IsOpaque() const { return opaque_; }
  void SetOpaque(bool opaque) { opaque_ = opaque; }

  // The graphics library's view of the same pixels; it does not keep them alive.
  SkBitmap AsSkBitmap() const;

 private:
  CBitmap(Size size, Buffer memory) : size_(size), memory_(std::move(memory)) {}

  Size size_;
  Buffer memory_;
  bool opaque_ = false;
};

}  // namespace qx
