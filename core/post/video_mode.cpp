#include "core/post/video_mode.h"

#include "core/console/graphics_screen.h"
#include "runtime/record_variable.h"
#include "runtime/services.h"
#include "uefi/board/setup_variables.h"
#include "uefi/edid_active.h"

namespace qx {
namespace {

constexpr PixelSize kFallbackResolution{1024, 768};

constexpr size_t kEdidBlockSize = 128;
constexpr size_t kEdidFeatures = 24;
constexpr uint8_t kFirstTimingIsPreferred = 0x02;
constexpr size_t kEdidFirstTimingWidth = 56;
constexpr size_t kEdidFirstTimingHeight = 59;

std::optional<PixelSize> PreferredResolution(const EFI_EDID_ACTIVE_PROTOCOL& monitor) {
  const uint8_t* edid = monitor.Edid;
  if (!edid || monitor.SizeOfEdid < kEdidBlockSize) return std::nullopt;
  if ((edid[kEdidFeatures] & kFirstTimingIsPreferred) == 0) return std::nullopt;

  // A size has twelve bits; the top four are the high half of the byte after next.
  const auto side = [edid](size_t at) -> uint32_t { return edid[at] | edid[at + 2] >> 4 << 8; };
  const PixelSize size{side(kEdidFirstTimingWidth), side(kEdidFirstTimingHeight)};
  if (size.Area() == 0) return std::nullopt;
  return size;
}

bool HaveSameShape(PixelSize a, PixelSize b) {
  return uint64_t{a.width} * b.height == uint64_t{a.height} * b.width;
}

std::optional<uint32_t> ChooseMode(EFI_GRAPHICS_OUTPUT_PROTOCOL& output,
                                   std::optional<PixelSize> preferred) {
  std::optional<uint32_t> exact, sameShape, fallback;
  for (uint32_t mode = 0; mode < output.Mode->MaxMode; ++mode) {
    const auto size = QueryModeResolution(output, mode);
    if (!size) continue;
    if (size == preferred) exact = mode;
    if (preferred && HaveSameShape(*size, *preferred)) sameShape = mode;
    if (size == kFallbackResolution) fallback = mode;
  }
  return exact ? exact : sameShape ? sameShape : fallback;
}

}  // namespace

bool IsFullLogoMode() {
  const auto record = ReadRecordVariable<PASSWORD_RECORD>();
  return record && record->logoMode == LogoMode::FullScreen;
}

void SelectVideoModeForBoot() {
  const EFI_HANDLE display = FindDisplayHandle();
  if (!display) return;

  std::optional<PixelSize> preferred;
  if (const auto* monitor = HandleProtocol<EFI_EDID_ACTIVE_PROTOCOL>(display)) {
    if (!IsFullLogoMode()) return ClearGraphicsScreen();
    preferred = PreferredResolution(*monitor);
  }

  auto& output = *HandleProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(display);
  const auto mode = ChooseMode(output, preferred);
  if (!mode) return;
  // Setting the mode that is already on would only make the monitor lose its picture for a moment.
  if (*mode != output.Mode->Mode) output.SetMode(&output, *mode);
  ClearGraphicsScreen();
}

}  // namespace qx
