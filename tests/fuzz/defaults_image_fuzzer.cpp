// The images in "StdDefaults" and "MfgDefaults".

#include <cstdlib>

#include "runtime/nvar_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto value = qx::NvarGetVariable({data, size}, u"V", EFI_GUID{});
  // The value is a view into the image, so its offset and length must fit within size.
  if (value && !qx::FitsInside(value->data() - data, value->size(), size)) std::abort();
  return 0;
}
