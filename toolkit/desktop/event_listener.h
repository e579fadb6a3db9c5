// The desktop's pending events. However often one is raised, it is handled once, in the next turn.
#pragma once

#include <cstdint>

namespace qx {

enum class DESKTOP_EVENT : uint8_t { Render = 1, Compose, Animate };

class CEventListener {
 public:
  virtual void OnEvent(DESKTOP_EVENT event) = 0;

 protected:
  ~CEventListener() = default;
};

}  // namespace qx
