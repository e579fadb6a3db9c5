// An element's cached drawing, and what its owner's Draw paints on.
//
// A surface takes memory only when something is drawn on it: one that holds nothing but its
// background is composed as a plain colour, or not at all. So ask for the canvas only to draw.
#pragma once

#include <memory>
#include <optional>

#include "toolkit/imaging/bitmap.h"

class SkCanvas;

namespace qx {

class CSurface {
 public:
  explicit CSurface(Size size);
  ~CSurface();

  Size GetSize() const { return size_; }

  // Good until Draw returns. Without memory it is a canvas that draws nothing.
  SkCanvas& Canvas();

  // These are much quicker than the canvas, whose matrix and clip they do not follow.
  void FillRect(const Rect& area, Color color);
  void DrawBitmap(const CBitmap* bitmap, Point origin);  // Null draws nothing.
  void DrawBitmap(const CBitmap* bitmap, const Rect& stretchedTo);

  // The pixels to draw on; null without memory.
  CBitmap* Pixels();
  float Scale() const { return scale_; }

  // For the element and the compositor. A surface without a bitmap is all of one colour.
  void BeginPaint(Color background, float scale, bool keepContents);
  void EndPaint(bool opaque);
  // False when the surface is all of the same colour as at the last call.
  bool TakeVisibleChange();
  CBitmap* GetBitmap() const { return bitmap_; }
  Pixel32 GetUniformPixel() const { return uniform_; }

 private:
  Rect Area() const { return Rect::At({}, size_); }

  Rect Scaled(const Rect& area) const;

  Size size_;
  float scale_ = 1;
  Pixel32 uniform_ = kTransparent;
  std::optional<Pixel32> shownUniform_ = kTransparent;
  Ref<CBitmap> bitmap_;
  Ref<CBitmap> spare_;  // The last paint's memory, kept for the one in progress.
  std::unique_ptr<SkCanvas> canvas_;
};

}  // namespace qx
