// The base of what the desktop's handler slots hold: keyboard handlers in the first slots, pointer
// handlers in the others. A handler that is destroyed gives up its slot.
#pragma once

#include "toolkit/base/ref.h"

namespace qx {

class CInputHandler : public CWeakTarget {
 protected:
  ~CInputHandler() = default;
};

}  // namespace qx
