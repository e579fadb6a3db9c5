// Measures how much pool memory a piece of work holds at its most. While a PoolMeter lives, the
// boot services' AllocatePool and FreePool are wrapped, for every caller in the machine: a block
// allocated meanwhile counts until it is freed, and blocks from before do not count at all. One
// meter at a time.
#pragma once

#include <cstdint>

namespace qx {

class PoolMeter {
 public:
  PoolMeter();
  PoolMeter(const PoolMeter&) = delete;
  PoolMeter& operator=(const PoolMeter&) = delete;
  ~PoolMeter();

  // In bytes, as the callers asked for them.
  uint64_t Peak() const;
  uint64_t Live() const;
  // Blocks that found no room in the meter's table; with any, the figures are too low.
  uint64_t Untracked() const;
};

}  // namespace qx
