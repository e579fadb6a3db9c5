// The host's side of the hardware seam: registers that hold what was last put there.
#pragma once

#include <functional>
#include <map>

#include "runtime/hardware.h"

namespace qx::fake {

// The time-stamp counter runs at 1 GHz on the firmware's clock.
struct Hardware {
  std::map<uint16_t, uint32_t> ports;
  std::map<uint64_t, uint8_t> memory;
  std::map<uint32_t, uint64_t> msrs;
  std::map<uint32_t, hardware::CpuidResult> cpuid;

  // Runs after the write, so that a device can answer by changing `ports`.
  std::function<void(uint16_t port, uint32_t value)> onPortWrite;

  // Above zero, this lets a loop that only polls the counter come to an end.
  uint64_t microsecondsPerCounterRead = 0;
};

Hardware& Registers();

}  // namespace qx::fake
