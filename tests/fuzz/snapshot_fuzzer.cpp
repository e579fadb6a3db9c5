// The user defaults, which are kept in a variable.

#include <cstdlib>

#include "core/variables/snapshot_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto records = qx::ParseSnapshot({data, size});
  if (qx::ParseSnapshot(qx::SerializeSnapshot(records)).size() != records.size()) std::abort();
  return 0;
}
