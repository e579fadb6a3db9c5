// A monitor's EDID, as its driver hands it to the power-on screen.

#include <cstdlib>

#include "core/post/edid.h"

namespace {

constexpr uint32_t kLargestSide = 0xFFF;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto preferred = qx::PreferredResolution({data, size});
  if (preferred && (preferred->width == 0 || preferred->height == 0 ||
                    preferred->width > kLargestSide || preferred->height > kLargestSide)) {
    std::abort();
  }
  return 0;
}
