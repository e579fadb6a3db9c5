#include "toolkit/elements/layer_list.h"

#include "toolkit/elements/surface.h"
#include "toolkit/imaging/effects.h"
#include "toolkit/imaging/raster.h"

namespace qx {

CLayerList::CLayerList(CViewElement& screenRoot, const Rect& area)
    : limit_(screenRoot.GetBounds()) {
  AddElement(screenRoot, area, kOpaque);
}

void CLayerList::AddElement(CViewElement& element, const Rect& clip, uint8_t parentAlpha) {
  if (!element.IsVisible()) return;
  if (element.HasBackdropBlur()) layers_.push_back({.area = limit_, .blursBackdrop = true});
  const uint8_t alpha = element.GetAlpha() * parentAlpha / kOpaque;
  if (alpha == 0 || !element.GetBounds().Intersects(limit_)) return;

  if (element.GetRotation() != 0) {
    AddRotated(element, clip, alpha);
  } else if (element.FlattensSubtree()) {
    AddFlattened(element, clip, alpha);
  } else {
    AddContents(element, clip, alpha);
  }
}

void CLayerList::AddContents(CViewElement& element, const Rect& clip, uint8_t alpha) {
  const Rect inside = clip.Intersection(element.GetBounds());
  if (!inside.IsEmpty()) {
    AddSurface(element, inside, alpha);
  } else if (element.ClipsChildren()) {
    return;
  }
  const CChildIndex::Run run = element.childIndex_.Find(element, limit_.top, limit_.bottom);
  for (CViewElement* child = run.first; child; child = child->GetNextSibling()) {
    AddElement(*child, element.ClipsChildren() ? inside : clip, alpha);
    if (child == run.last) break;
  }
}

void CLayerList::AddSurface(const CViewElement& element, const Rect& clip, uint8_t alpha) {
  CSurface* surface = element.GetSurface();
  if (!surface) return;
  const Point origin = element.GetBounds().Origin();
  if (const ColorMatrix* matrix = element.GetActiveColorMatrix()) {
    const CBitmap* pixels = surface->Pixels();
    if (pixels) AddBitmap(ApplyColorMatrix(*pixels, *matrix), origin, clip, alpha);
  } else if (CBitmap* bitmap = surface->GetBitmap()) {
    AddBitmap(bitmap, origin, clip, alpha);
  } else if (surface->GetUniformPixel() != kTransparent) {
    layers_.push_back({.area = clip, .pixel = ScalePixel(surface->GetUniformPixel(), alpha)});
  }
}

// The whole picture is rotated, whatever part is wanted, so that the parts always fit together.
void CLayerList::AddRotated(CViewElement& element, const Rect& clip, uint8_t alpha) {
  const Rect upright = element.GetSubtreeBounds();
  const Rect rotated = element.GetRotatedBounds(upright);
  const Ref<CBitmap> picture = rotated.Intersects(clip) ? Flatten(element, upright) : nullptr;
  if (!picture) return;
  const Point pivot{element.GetAbsoluteX() + element.GetPivot().x,
                    element.GetAbsoluteY() + element.GetPivot().y};
  AddBitmap(RotateBitmap(*picture, upright.Origin(), element.GetRotation(), pivot),
            rotated.Origin(), clip, alpha);
}

void CLayerList::AddFlattened(CViewElement& element, const Rect& clip, uint8_t alpha) {
  const Rect bounds = element.GetBounds();
  if (!bounds.Intersects(clip)) return;
  if (!element.flattened_) element.flattened_ = Flatten(element, bounds);
  AddBitmap(element.flattened_, bounds.Origin(), clip, alpha);
}

void CLayerList::AddBitmap(Ref<CBitmap> bitmap, Point origin, const Rect& clip, uint8_t alpha) {
  if (!bitmap) return;
  const Rect area = clip.Intersection(Rect::At(origin, bitmap->GetSize()));
  layers_.push_back({.area = area, .origin = origin, .bitmap = std::move(bitmap), .alpha = alpha});
}

Ref<CBitmap> CLayerList::Flatten(CViewElement& element, const Rect& area) {
  Ref<CBitmap> picture = CBitmap::Create(area.GetSize());
  if (!picture) return nullptr;
  CLayerList contents(area);
  contents.AddContents(element, area, kOpaque);
  for (const Layer& layer : contents.layers_) layer.Paint(*picture, area, area.Origin());
  return picture;
}

bool CLayerList::HasBackdropBlur() const {
  return std::ranges::any_of(layers_, &Layer::blursBackdrop);
}

void CLayerList::Paint(CBitmap& screen, const Rect& area) const {
  if (area.IsEmpty()) return;
  const auto cover = std::find_if(layers_.rbegin(), layers_.rend(),
                                  [&area](const Layer& layer) { return layer.Hides(area); });
  auto layer = cover.base();
  if (cover == layers_.rend()) {
    SetPixels(screen, area, kBlack);
  } else {
    --layer;
  }
  for (; layer != layers_.end(); ++layer) layer->Paint(screen, area, {});
}

bool CLayerList::Layer::Hides(const Rect& other) const {
  const bool opaque = bitmap ? bitmap->IsOpaque() && alpha == kOpaque : AlphaOf(pixel) == kOpaque;
  return opaque && area.Contains(other);
}

void CLayerList::Layer::Paint(CBitmap& target, const Rect& clip, Point targetOrigin) const {
  const Rect part = area.Intersection(clip).Moved(-targetOrigin.x, -targetOrigin.y);
  if (part.IsEmpty()) return;
  if (blursBackdrop) {
    BlurBitmap(target);
  } else if (bitmap) {
    BlendBitmap(target, part, *bitmap, {origin.x - targetOrigin.x, origin.y - targetOrigin.y},
                alpha);
  } else {
    BlendPixels(target, part, pixel);
  }
}

}  // namespace qx
