// What the desktop's timer slots hold: an object that is ticked once for every whole period that
// has passed. One that is destroyed gives up its slot.
#pragma once

#include "toolkit/base/ref.h"

namespace qx {

class CDesktopTimer : public CWeakTarget {
 public:
  virtual void Tick() = 0;

 protected:
  ~CDesktopTimer() = default;
};

}  // namespace qx
