// A controller that paints a line or a bar along its element, in the element's foreground colour.
#pragma once

#include "toolkit/elements/element_controller.h"
#include "toolkit/widgets/properties.h"

namespace qx {

enum class ShapeStyle : uint8_t {
  Hairline,  // Along the bottom or the right edge.
  Bar,
  BarFadingLeft,
  BarFadingRight,
  BarFadingBothWays,
};

class CShape final : public CElementController {
 public:
  CShape(CViewElement* parent, ShapeStyle style, Orientation orientation = Orientation::Horizontal);

  void Draw(CSurface& surface) override;

 private:
  ShapeStyle style_;
  Orientation orientation_;
};

}  // namespace qx
