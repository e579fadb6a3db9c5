// Finds the module that takes over the power-on dialogs, and hands it the engine's data.
#pragma once

#include "uefi/board/post_override.h"

namespace qx {

// Null when there is none, or it refuses the data. Call it before every forwarded call.
POST_OVERRIDE_PROTOCOL* LocatePostOverride();

}  // namespace qx
