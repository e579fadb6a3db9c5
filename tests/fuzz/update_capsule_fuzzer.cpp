// The update capsule that an earlier boot hands over in memory; whoever wrote the capsule chose
// its bytes.

#include <cstdlib>

#include "frontend/bring_up/update_capsule.h"
#include "runtime/bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const qx::ByteView capsule(data, size);
  for (const EFI_GUID& guid : {qx::kUpdateCapsuleGuid, qx::kUpdateImageGuid}) {
    const auto image = qx::FindUpdateImage(capsule, guid);
    if (image && !qx::FitsInside(image->data() - data, image->size(), size)) std::abort();
  }
  return 0;
}
