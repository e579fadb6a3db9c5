/*
 * Paints a box in up to three layers, from the bottom up: shadow, frame, fill. PaintBox drops
 * empty areas and picks a painter by the corner radius; the square one fills plain rectangles, the
 * rounded one draws antialiased shapes through Skia. Both reach beyond the area they are given, so
 * a caller has to leave room around it.
 */
#include "toolkit/widgets/box_painter.h"

#include <SkBlurMaskFilter.h>
#include <SkCanvas.h>
#include <SkMaskFilter.h>

#include "toolkit/elements/surface.h"

namespace qx {
namespace {

bool Shows(Color color) {
  return AlphaOf(color) != 0;
}

// The outermost pixels of `area`.
void FillRing(CSurface& surface, const Rect& area, Color color) {
  const auto [left, top, right, bottom] = area;
  surface.FillRect({left, top, right, top + 1}, color);
  surface.FillRect({left, bottom - 1, right, bottom}, color);
  // The columns leave out the corner pixels, which the rows have painted; a translucent colour
  // laid on twice would stand out there.
  surface.FillRect({left, top + 1, left + 1, bottom - 1}, color);
  surface.FillRect({right - 1, top + 1, right, bottom - 1}, color);
}

// Nearly every box is square, and rings of pixels cost a fraction of a blur and a stroked path.
void PaintSquareBox(CSurface& surface, const Box& box) {
  if (Shows(box.shadow) && box.blurRadius > 0) {
    const int rings = box.blurRadius + 1;
    for (int ring = 0; ring < rings; ++ring) {
      // An opaque shadow with a blur radius of 8 has 9 rings, whose alpha falls from 255 * 9 / 20
      // = 114 beside the box to 255 * 1 / 20 = 12 at the rim.
      const int alpha = AlphaOf(box.shadow) * (rings - ring) / (2 * (rings + 1));
      FillRing(surface, box.area.Grown(ring + 1), WithAlpha(box.shadow, alpha));
    }
  }
  // These are the pixels of the innermost shadow ring too, so the frame has to come after the
  // shadow.
  if (Shows(box.frame)) FillRing(surface, box.area.Grown(1), box.frame);
  if (Shows(box.fill)) surface.FillRect(box.area, box.fill);
}

void PaintRoundedBox(CSurface& surface, const Box& box) {
  const SkRect area =
      SkRect::MakeLTRB(box.area.left, box.area.top, box.area.right, box.area.bottom);
  const auto draw = [&](const SkRect& outline, Color color, SkPaint paint) {
    paint.setAntiAlias(true);
    paint.setColor(color);
    surface.Canvas().drawRoundRect(outline, box.cornerRadius, box.cornerRadius, paint);
  };
  if (Shows(box.shadow) && box.blurRadius > 0) {
    SkPaint blurred;
    // The outer style paints nothing inside the shape, so the shadow does not show through a
    // translucent fill.
    blurred.setMaskFilter(SkBlurMaskFilter::Make(
        kOuter_SkBlurStyle, SkBlurMaskFilter::ConvertRadiusToSigma(box.blurRadius)));
    draw(area, box.shadow, blurred);
  }
  if (Shows(box.frame)) {
    SkPaint stroke;
    stroke.setStyle(SkPaint::kStroke_Style);
    stroke.setStrokeWidth(1);
    // A stroke is centred on its path. With the path half a pixel out, a left edge at 10 gets a
    // line from 9 to 10, clear of the fill.
    draw(area.makeOutset(SK_ScalarHalf, SK_ScalarHalf), box.frame, stroke);
  }
  if (Shows(box.fill)) draw(area, box.fill, SkPaint());
}

}  // namespace

void PaintBox(CSurface& surface, const Box& box) {
  if (box.area.IsEmpty()) return;
  if (box.cornerRadius > 0) {
    PaintRoundedBox(surface, box);
  } else {
    PaintSquareBox(surface, box);
  }
}

}  // namespace qx
