// The look and geometry of the QX Mode page, for a 1024 x 768 screen.
#pragma once

#include "frontend/layout_table.h"

namespace qx {

StyleTable QxModeStyles();

// The right column's two arrangements, which "Switch all" changes between.
struct QX_COLUMN_GEOMETRY {
  int tuningHeight;
  int bootY;
  int bootHeight;
  int listHeight;
};
QX_COLUMN_GEOMETRY QxColumnGeometry(bool bootListTakesColumn);

}  // namespace qx
