// The toolkit's clock, read from the processor's time-stamp counter.
#pragma once

#include <cstdint>

namespace qx {

// Ticks per second, measured at the first call across stalls of one millisecond.
uint64_t GetTscFrequency();

uint64_t TscToMilliseconds(uint64_t ticks);
uint64_t TscToNanoseconds(uint64_t ticks);

uint64_t ClockMilliseconds();

}  // namespace qx
