// Overclocking profiles, which come from any USB drive.

#include <cstdlib>

#include "board/oc_profile/profile_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const qx::ByteView file(data, size);
  const qx::OC_PROFILE_IDENTITY identity{"E5A7C1D3-4B62-4F8E-9A07-3C1D5B8F2E64"_guid, 0xA20F10};
  // A file of 48 bytes or fewer passes 0 here, as the unsigned subtraction would otherwise wrap.
  const qx::OC_PROFILE_CHECK check = qx::CheckOcProfile(file, identity, size > 48 ? size - 48 : 0);
  // An accepted file must be rebuilt byte for byte from its settings.
  if (!check.fault && qx::BuildOcProfile(identity, check.settings) != qx::CopyOf(file))
    std::abort();
  return 0;
}
