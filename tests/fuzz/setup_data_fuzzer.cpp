// The setup-data blob, from a damaged flash chip.

#include <cstdlib>

#include "core/setup_data/blob_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto blob = qx::DecodeSetupDataHeader({data, size});
  if (!blob) return 0;
  for (const qx::BlobPage& page : blob->pages) {
    // Both indexes must lie inside their lists: with three pages, a parentKey of 3 aborts. A blob
    // without variables may therefore hold no controls.
    if (page.record.parentKey >= blob->pages.size()) std::abort();
    for (const qx::BlobControl& control : page.controls) {
      if (control.record.variableIndex >= blob->variables.size()) std::abort();
    }
  }
  return 0;
}
