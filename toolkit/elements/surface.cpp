#include "toolkit/elements/surface.h"

#include <SkBitmap.h>
#include <SkCanvas.h>

#include "toolkit/imaging/effects.h"
#include "toolkit/imaging/raster.h"

namespace qx {

CSurface::CSurface(Size size) : size_(size) {}

CSurface::~CSurface() = default;

void CSurface::BeginPaint(Color background, float scale, bool keepContents) {
  scale_ = scale;
  if (!keepContents) {
    spare_ = std::move(bitmap_);
    uniform_ = kTransparent;
  }
  const Pixel32 pixel = Premultiply(background);
  if (bitmap_) BlendPixels(*bitmap_, Area(), pixel);
  uniform_ = BlendOver(pixel, uniform_);
}

void CSurface::EndPaint(bool opaque) {
  canvas_.reset();
  spare_ = nullptr;
  if (bitmap_ && opaque) bitmap_->SetOpaque(true);
}

bool CSurface::TakeVisibleChange() {
  const std::optional<Pixel32> shown = std::exchange(shownUniform_, uniform_);
  if (bitmap_) shownUniform_.reset();
  return bitmap_ || shown != uniform_;
}

CBitmap* CSurface::Pixels() {
  if (bitmap_) return bitmap_;
  const bool blank = !spare_;
  bitmap_ = blank ? CBitmap::Create(size_) : std::move(spare_);
  if (!bitmap_) return nullptr;
  if (!blank || uniform_ != kTransparent) SetPixels(*bitmap_, Area(), uniform_);
  bitmap_->SetOpaque(AlphaOf(uniform_) == kOpaque);
  shownUniform_.reset();
  return bitmap_;
}

SkCanvas& CSurface::Canvas() {
  if (!canvas_) {
    const CBitmap* pixels = Pixels();
    canvas_ =
        pixels ? std::make_unique<SkCanvas>(pixels->AsSkBitmap()) : std::make_unique<SkCanvas>();
    if (scale_ != 1) canvas_->scale(scale_, scale_);
  }
  return *canvas_;
}

Rect CSurface::Scaled(const Rect& area) const {
  if (scale_ == 1) return area;
  const auto scaled = [this](int value) { return static_cast<int>(value * scale_); };
  return {scaled(area.left), scaled(area.top), scaled(area.right), scaled(area.bottom)};
}

void CSurface::FillRect(const Rect& area, Color color) {
  const Rect target = Scaled(area).Intersection(Area());
  if (target.IsEmpty() || AlphaOf(color) == 0) return;
  if (!bitmap_ && target == Area()) {
    uniform_ = BlendOver(Premultiply(color), uniform_);
  } else if (CBitmap* pixels = Pixels()) {
    BlendPixels(*pixels, target, Premultiply(color));
  }
}

void CSurface::DrawBitmap(const CBitmap* bitmap, Point origin) {
  if (bitmap) DrawBitmap(bitmap, Rect::At(origin, bitmap->GetSize()));
}

void CSurface::DrawBitmap(const CBitmap* bitmap, const Rect& stretchedTo) {
  const Rect target = Scaled(stretchedTo);
  CBitmap* pixels = bitmap && target.Intersects(Area()) ? Pixels() : nullptr;
  if (!pixels) return;
  if (target.GetSize() == bitmap->GetSize()) {
    BlendBitmap(*pixels, target, *bitmap, target.Origin());
  } else {
    StretchBitmap(*pixels, target, *bitmap);
  }
  if (bitmap->IsOpaque() && target.Contains(Area())) pixels->SetOpaque(true);
}

}  // namespace qx
