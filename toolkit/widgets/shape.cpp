#include "toolkit/widgets/shape.h"

#include <SkCanvas.h>
#include <SkGradientShader.h>

#include "toolkit/elements/surface.h"

namespace qx {
namespace {

// The colour is strongest at `centreX` and gone at `radius` from there.
void DrawFadingBar(CSurface& surface, Size size, Color color, int centreX, int radius) {
  SkPaint paint;
  paint.setColor(color);
  if (radius > 0) {
    const SkColor colors[] = {color, WithAlpha(color, 0)};
    const int middle = size.height / 2;  // On a whole pixel, as the bar has always been drawn.
    paint.setShader(SkGradientShader::MakeRadial(SkPoint::Make(centreX, middle), radius, colors,
                                                 nullptr, std::size(colors),
                                                 SkShader::kClamp_TileMode));
  }
  surface.Canvas().drawRect(SkRect::MakeIWH(size.width, size.height), paint);
}

}  // namespace

CShape::CShape(CViewElement* parent, ShapeStyle style, Orientation orientation)
    : CElementController(parent), style_(style), orientation_(orientation) {
  GetElement()->SetHasContent(true);
}

void CShape::Draw(CSurface& surface) {
  const Size size = GetElement()->GetSize();
  const Color color = GetElement()->GetForegroundColor();
  const auto [width, height] = size;
  switch (style_) {
    case ShapeStyle::Hairline:
      return surface.FillRect(orientation_ == Orientation::Horizontal
                                  ? Rect{0, height - 1, width, height}
                                  : Rect{width - 1, 0, width, height},
                              color);
    case ShapeStyle::Bar: return surface.FillRect(Rect::At({}, size), color);
    case ShapeStyle::BarFadingLeft: return DrawFadingBar(surface, size, color, width, width);
    case ShapeStyle::BarFadingRight: return DrawFadingBar(surface, size, color, 0, width);
    case ShapeStyle::BarFadingBothWays:
      return DrawFadingBar(surface, size, color, width / 2, width / 2);
  }
}

}  // namespace qx
