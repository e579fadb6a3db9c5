// The bytes of "QxBootModeRequest": the boot mode (u32) and, when more follows, the terminated
// UTF-16 name of a capsule file in the root of a drive.
#pragma once

#include <optional>
#include <string>

#include "runtime/bytes.h"
#include "uefi/hob.h"

namespace qx {

struct BOOT_MODE_REQUEST {
  EFI_BOOT_MODE mode{};
  std::u16string capsuleName;  // Empty when the request names no capsule.
};

// Nothing for a request too short for its mode or whose name has no terminator. Bytes behind the
// terminator are let be.
std::optional<BOOT_MODE_REQUEST> ParseBootModeRequest(ByteView request);

}  // namespace qx
