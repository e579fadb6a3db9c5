#include "toolkit/desktop/clock.h"

#include <algorithm>
#include <bit>

#include "runtime/hardware.h"
#include "runtime/services.h"

namespace qx {
namespace {

constexpr uint64_t kMillisecondsPerSecond = 1000;
constexpr uint64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr size_t kCalibrationMicroseconds = 1000;

// A remainder of this many bits can be multiplied by a thousand million within 64 bits.
constexpr int kSafeBits = 34;

uint64_t gTscFrequency = 0;

uint64_t TicksAcrossStall() {
  const uint64_t before = hardware::ReadTimeStampCounter();
  gBS->Stall(kCalibrationMicroseconds);
  return hardware::ReadTimeStampCounter() - before;
}

uint64_t TscToUnits(uint64_t ticks, uint64_t unitsPerSecond) {
  const uint64_t frequency = GetTscFrequency();
  const uint64_t remainder = ticks % frequency;
  const int shift = std::max(0, static_cast<int>(std::bit_width(remainder)) - kSafeBits);
  return ticks / frequency * unitsPerSecond +
         (remainder >> shift) * unitsPerSecond / (frequency >> shift);
}

}  // namespace

uint64_t GetTscFrequency() {
  if (gTscFrequency == 0) {
    // An interruption only ever lengthens a stall, and would slow every timer for good.
    const uint64_t ticks = std::min({TicksAcrossStall(), TicksAcrossStall(), TicksAcrossStall()});
    gTscFrequency = std::max<uint64_t>(ticks, 1) * kMillisecondsPerSecond;
  }
  return gTscFrequency;
}

uint64_t TscToMilliseconds(uint64_t ticks) {
  return TscToUnits(ticks, kMillisecondsPerSecond);
}

uint64_t TscToNanoseconds(uint64_t ticks) {
  return TscToUnits(ticks, kNanosecondsPerSecond);
}

uint64_t ClockMilliseconds() {
  GetTscFrequency();  // Its first call takes time, which must not fall after the reading.
  return TscToMilliseconds(hardware::ReadTimeStampCounter());
}

}  // namespace qx
