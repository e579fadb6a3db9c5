#include "core/post/edid.h"

namespace qx {
namespace {

constexpr size_t kEdidBlockSize = 128;
constexpr size_t kEdidFeatures = 24;
constexpr uint8_t kFirstTimingIsPreferred = 0x02;
constexpr size_t kEdidFirstTimingWidth = 56;
constexpr size_t kEdidFirstTimingHeight = 59;

}  // namespace

std::optional<PixelSize> PreferredResolution(ByteView edid) {
  if (edid.size() < kEdidBlockSize) return std::nullopt;
  if ((edid[kEdidFeatures] & kFirstTimingIsPreferred) == 0) return std::nullopt;

  // A size has twelve bits; the top four are the high half of the byte after next.
  const auto side = [edid](size_t at) -> uint32_t { return edid[at] | edid[at + 2] >> 4 << 8; };
  const PixelSize size{side(kEdidFirstTimingWidth), side(kEdidFirstTimingHeight)};
  if (size.Area() == 0) return std::nullopt;
  return size;
}

}  // namespace qx
