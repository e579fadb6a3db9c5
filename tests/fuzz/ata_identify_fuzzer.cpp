// A disk's ATA IDENTIFY data, which the storage list shows.

#include <algorithm>
#include <cstdlib>

#include "frontend/board/ata_identify.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string value = qx::DiskValue({data, size});
  // What the disk says reaches the screen as plain text, never as an escape or a terminator.
  const bool plain = std::ranges::all_of(value, [](char16_t c) { return c >= u' ' && c <= u'~'; });
  if (!plain) std::abort();
  return 0;
}
