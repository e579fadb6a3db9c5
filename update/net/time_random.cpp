#include "update/net/time_random.h"

#include "runtime/services.h"

namespace qx::net {

uint32_t GetTimeBasedRandom() {
  EFI_TIME time{};
  if (EFI_ERROR(gRT->GetTime(&time, nullptr))) time = {};
  return TimeBasedRandom(time);
}

}  // namespace qx::net
