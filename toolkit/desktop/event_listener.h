// The desktop's pending events. However often one is raised, it is handled once, in the next turn.
#pragma once

#include <cstdint>

#include "toolkit/base/ref.h"

namespace qx {

enum class DESKTOP_EVENT : uint8_t { Render = 1, Compose, Animate };

// Hears the events that it registered for, each with the parameter that it registered it with. A
// listener that is destroyed gives up its slots.
class CEventListener : public CWeakTarget {
 public:
  virtual void OnEvent(DESKTOP_EVENT event, uint32_t parameter) = 0;

 protected:
  ~CEventListener() = default;
};

}  // namespace qx
