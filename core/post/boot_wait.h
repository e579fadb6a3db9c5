// The time on the power-on screen in which a key can ask for something other than a plain boot.
#pragma once

#include <optional>

#include "uefi/base.h"

namespace qx {

class BootWait {
 public:
  // Reads the boot timeout, and stores the usual one when there is none.
  BootWait();

  void LiftLimit() { limit_.reset(); }
  void Skip() { over_ = true; }

  // Polls the hot keys until the time is up, or setup or a boot flow is asked for.
  void Run();

 private:
  std::optional<uint64_t> limit_;
  bool over_ = false;
};

// The special flow has no wait. When it finds the keyboard controller busy, this gives the user a
// second to break out of it.
void PollKeysBeforeSpecialFlow();

}  // namespace qx
