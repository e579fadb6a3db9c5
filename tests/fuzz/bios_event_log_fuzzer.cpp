// "BiosEventLog", which the operating system can write.

#include <cstdlib>

#include "frontend/change_log/event_log_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto strings = qx::ParseBiosEventLog({data, size});
  if (qx::ParseBiosEventLog(qx::SerializeBiosEventLog(strings)) != strings) std::abort();
  return 0;
}
