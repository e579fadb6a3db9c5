// The look and geometry of the fan-control page, for a 1024 x 768 screen.
#pragma once

#include "frontend/layout_table.h"

namespace qx {

StyleTable FanPageStyles();

}  // namespace qx
