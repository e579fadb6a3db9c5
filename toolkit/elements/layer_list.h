// The composition pass. One walk of the tree lists what lies in an area, back to front; each dirty
// rectangle is then painted from that list, starting at the last layer that covers it opaquely.
#pragma once

#include <vector>

#include "toolkit/elements/view_element.h"

namespace qx {

class CLayerList {
 public:
  CLayerList(CViewElement& screenRoot, const Rect& area);

  bool HasBackdropBlur() const;

  // Whatever no layer covers is black.
  void Paint(CBitmap& screen, const Rect& area) const;

 private:
  struct Layer {
    Rect area;            // What is left of it after clipping.
    Point origin;         // Of the bitmap.
    Ref<CBitmap> bitmap;  // Without one the layer is all of `pixel`.
    Pixel32 pixel = kTransparent;
    uint8_t alpha = kOpaque;
    bool blursBackdrop = false;

    bool Hides(const Rect& other) const;
    void Paint(CBitmap& target, const Rect& clip, Point targetOrigin) const;
  };

  explicit CLayerList(const Rect& limit) : limit_(limit) {}

  void AddElement(CViewElement& element, const Rect& clip, uint8_t parentAlpha);
  void AddContents(CViewElement& element, const Rect& clip, uint8_t alpha);
  void AddSurface(const CViewElement& element, const Rect& clip, uint8_t alpha);
  void AddRotated(CViewElement& element, const Rect& clip, uint8_t alpha);
  void AddFlattened(CViewElement& element, const Rect& clip, uint8_t alpha);
  void AddBitmap(Ref<CBitmap> bitmap, Point origin, const Rect& clip, uint8_t alpha);
  static Ref<CBitmap> Flatten(CViewElement& element, const Rect& area);

  Rect limit_;  // An element that lies outside it is left out with its whole subtree.
  std::vector<Layer> layers_;
};

}  // namespace qx
