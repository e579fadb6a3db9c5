// Paints the box that is the default look of every widget.
#pragma once

#include "toolkit/base/color.h"
#include "toolkit/base/geometry.h"

namespace qx {

class CSurface;

// A transparent layer is left out. The shadow and the one-pixel frame lie around the area.
struct Box {
  Rect area;
  int cornerRadius = 0;
  int blurRadius = 0;
  Color shadow = kTransparent;
  Color frame = kTransparent;
  Color fill = kTransparent;
};

void PaintBox(CSurface& surface, const Box& box);

}  // namespace qx
