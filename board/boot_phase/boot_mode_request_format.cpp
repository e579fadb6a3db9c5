#include "board/boot_phase/boot_mode_request_format.h"

#include "runtime/byte_reader.h"

namespace qx {

std::optional<BOOT_MODE_REQUEST> ParseBootModeRequest(ByteView request) {
  ByteReader in(request);
  BOOT_MODE_REQUEST parsed{.mode = static_cast<EFI_BOOT_MODE>(in.U32())};
  if (in.Ok() && !in.AtEnd()) parsed.capsuleName = in.Utf16String();
  if (!in.Ok()) return std::nullopt;
  return parsed;
}

}  // namespace qx
