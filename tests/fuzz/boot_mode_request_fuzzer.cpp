// "QxBootModeRequest", which asks the boot phase for another boot mode and a capsule file.

#include <algorithm>
#include <cstdlib>

#include "board/boot_phase/boot_mode_request_format.h"

namespace {

constexpr size_t kModeSize = sizeof(uint32_t);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto request = qx::ParseBootModeRequest({data, size});
  if (!request) return 0;
  // The name and its terminator lie inside the bytes, and the name holds no terminator.
  const std::u16string& name = request->capsuleName;
  const bool inside = name.empty() || kModeSize + (name.size() + 1) * sizeof(char16_t) <= size;
  if (size < kModeSize || !inside || std::ranges::find(name, u'\0') != name.end()) std::abort();
  return 0;
}
