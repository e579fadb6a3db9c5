// Update indexes, as the update server sends them.

#include <cstdlib>

#include "update/net/update_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto index = qx::net::AnalyzeIdx({data, size});
  const auto& summary = index.records[0];
  if (index.count > qx::net::kIndexRecordLimit) std::abort();
  if (summary.Name.empty() && summary.Version != qx::net::kNoIndexVersion) std::abort();
  return 0;
}
