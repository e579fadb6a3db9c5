#include "core/console/graphics_screen.h"

#include "runtime/services.h"
#include "uefi/device_path.h"

namespace qx {
namespace {

uint64_t Distance(PixelSize a, PixelSize b) {
  const auto apart = [](uint64_t x, uint64_t y) { return x > y ? x - y : y - x; };
  return apart(a.width, b.width) + apart(a.height, b.height);
}

EFI_STATUS Blt(EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, Pixel* pixels, PixelRect source,
               size_t x, size_t y) {
  if (!gGraphicsOutput) return EFI_UNSUPPORTED;
  return gGraphicsOutput->Blt(gGraphicsOutput, pixels, operation, source.x, source.y, x, y,
                              source.width, source.height, 0);
}

void Fill(PixelRect rect, Pixel colour) {
  Blt(EfiBltVideoFill, &colour, {0, 0, rect.width, rect.height}, rect.x, rect.y);
}

}  // namespace

EFI_GRAPHICS_OUTPUT_PROTOCOL* gGraphicsOutput;
EFI_CONSOLE_CONTROL_PROTOCOL* gConsoleControl;
bool gLogoEnabled;

EFI_HANDLE FindDisplayHandle() {
  for (EFI_HANDLE handle : LocateHandles<EFI_GRAPHICS_OUTPUT_PROTOCOL>()) {
    if (HasProtocol(handle, EFI_DEVICE_PATH_PROTOCOL::kGuid)) return handle;
  }
  return nullptr;
}

bool LocateGraphicsOutput() {
  gGraphicsOutput = FindDisplayHandle() ? LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>() : nullptr;
  return gGraphicsOutput != nullptr;
}

void SetConsoleMode(EFI_CONSOLE_CONTROL_SCREEN_MODE mode) {
  if (gConsoleControl) gConsoleControl->SetMode(gConsoleControl, mode);
}

PixelSize GetGraphicsResolution() {
  if (!gGraphicsOutput) return {};
  const auto& info = *gGraphicsOutput->Mode->Info;
  return {info.HorizontalResolution, info.VerticalResolution};
}

std::optional<PixelSize> QueryModeResolution(EFI_GRAPHICS_OUTPUT_PROTOCOL& output, uint32_t mode) {
  size_t size = 0;
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = nullptr;
  if (EFI_ERROR(output.QueryMode(&output, mode, &size, &info))) return std::nullopt;
  const PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> owner(info);
  if (size == 0) return std::nullopt;
  return PixelSize{info->HorizontalResolution, info->VerticalResolution};
}

void SetBestGraphicsMode(PixelSize wanted) {
  if (!gGraphicsOutput) return;
  uint32_t best = 0;
  uint64_t bestDistance = UINT64_MAX;
  for (uint32_t mode = 0; mode < gGraphicsOutput->Mode->MaxMode; ++mode) {
    const auto size = QueryModeResolution(*gGraphicsOutput, mode);
    if (!size || Distance(*size, wanted) > bestDistance) continue;
    best = mode;
    bestDistance = Distance(*size, wanted);
  }
  gGraphicsOutput->SetMode(gGraphicsOutput, best);
}

void ClearGraphicsScreen() {
  const PixelSize screen = GetGraphicsResolution();
  Fill({0, 0, screen.width, screen.height}, Pixel{});
}

void FillScreenRect(PixelRect rect, Pixel colour) {
  if (gLogoEnabled) Fill(rect, colour);
}

Result<Picture> ReadScreenRect(PixelRect rect) {
  auto picture =
      Picture::Allocate({static_cast<uint32_t>(rect.width), static_cast<uint32_t>(rect.height)});
  if (!picture) return picture;
  const EFI_STATUS status = Blt(EfiBltVideoToBltBuffer, picture->View().pixels, rect, 0, 0);
  if (EFI_ERROR(status)) return Failure{status};
  return picture;
}

void WriteScreenRect(PixelView picture, size_t x, size_t y) {
  Blt(EfiBltBufferToVideo, picture.pixels, {0, 0, picture.size.width, picture.size.height}, x, y);
}

}  // namespace qx
