// The network client's pseudo-random numbers, for DNS transaction ids and LCP magic numbers: a
// mix of the real-time clock's fields. Not for anything that has to be secret.
#pragma once

#include "uefi/base.h"

namespace qx::net {

constexpr uint32_t TimeBasedRandom(const EFI_TIME& time) {
  constexpr uint32_t kByte = 0xFF;
  constexpr int kYearShift = 7;
  const uint32_t mixed = (~uint32_t{time.Hour} & kByte) << 24 | uint32_t{time.Day} << 16 |
                         uint32_t{time.Minute} << 8 | time.Second;
  return mixed ^ (uint32_t{time.Year} << kYearShift) ^ time.Nanosecond;
}

// Reads the clock; a clock that cannot be read counts as all zeros.
uint32_t GetTimeBasedRandom();

}  // namespace qx::net
