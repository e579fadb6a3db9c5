#include "core/post/video_mode.h"

#include "core/console/graphics_screen.h"
#include "core/post/edid.h"
#include "runtime/record_variable.h"
#include "runtime/services.h"
#include "uefi/board/setup_variables.h"
#include "uefi/edid_active.h"

namespace qx {
namespace {

constexpr PixelSize kFallbackResolution{1024, 768};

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
    preferred = PreferredResolution(monitor->Edid ? ByteView(monitor->Edid, monitor->SizeOfEdid)
                                                  : ByteView());
  }

  auto& output = *HandleProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(display);
  const auto mode = ChooseMode(output, preferred);
  if (!mode) return;
  // Setting the mode that is already on would only make the monitor lose its picture for a moment.
  if (*mode != output.Mode->Mode) output.SetMode(&output, *mode);
  ClearGraphicsScreen();
}

}  // namespace qx
