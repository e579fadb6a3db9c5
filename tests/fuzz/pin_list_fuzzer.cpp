// "PinList", the Pinboard's favourites, which an operating system can write.

#include <cstdlib>
#include <cstring>

#include "frontend/pages/pinboard_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto entries = qx::ParsePinList({data, size});
  // The whole entries come back as they were stored; a part entry at the end is dropped.
  const qx::Bytes stored = qx::SerializePinList(entries);
  if (stored.size() != size - size % sizeof(qx::PIN_ENTRY) ||
      (!stored.empty() && std::memcmp(stored.data(), data, stored.size()) != 0)) {
    std::abort();
  }
  return 0;
}
