// The look and geometry of the updater's page, for a 1024 x 768 screen.
#pragma once

#include "frontend/layout_table.h"

namespace qx {

StyleTable FlashPageStyles();

}  // namespace qx
