// Secure Boot key variables, which an operating system can write.

#include <cstdlib>

#include "core/platform/signature_lists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t count = 0;
  const EFI_STATUS status = qx::CountSignatureListEntries(data, size, &count);
  size_t whole = 0;
  for (const qx::SignatureList& list : qx::SplitSignatureLists({data, size})) {
    whole += list.whole.size();
  }
  // The lists lie inside the value, and a value of accepted lists holds at least one signature
  // each.
  if (whole > size || (!EFI_ERROR(status) && count == 0)) std::abort();
  return 0;
}
