#include "board/boot_phase/display_modes.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "runtime/pool.h"

namespace qx {
namespace {

using Display = EFI_GRAPHICS_OUTPUT_PROTOCOL;
using ModeInformation = EFI_GRAPHICS_OUTPUT_MODE_INFORMATION;

constexpr uint32_t kSetupWidth = 1024;
constexpr uint32_t kSetupHeight = 768;

struct Renumbering {
  const Display* display;
  Display original;
  uint32_t first;
  uint32_t second;

  uint32_t Traded(uint32_t mode) const {
    return mode == first ? second : mode == second ? first : mode;
  }
};

std::vector<Renumbering> gRenumberings;

const Renumbering& RenumberingOf(const Display* display) {
  return *std::ranges::find(gRenumberings, display, &Renumbering::display);
}

EFI_STATUS EFIAPI QueryMode(Display* self, uint32_t mode, size_t* size, ModeInformation** info) {
  const Renumbering& renumbering = RenumberingOf(self);
  return renumbering.original.QueryMode(self, renumbering.Traded(mode), size, info);
}

EFI_STATUS EFIAPI SetMode(Display* self, uint32_t mode) {
  const Renumbering& renumbering = RenumberingOf(self);
  const EFI_STATUS status = renumbering.original.SetMode(self, renumbering.Traded(mode));
  if (!EFI_ERROR(status)) self->Mode->Mode = mode;
  return status;
}

std::optional<uint32_t> FindMode(Display& display, auto matches) {
  for (uint32_t mode = 0; mode < display.Mode->MaxMode; ++mode) {
    size_t size = 0;
    ModeInformation* info = nullptr;
    if (EFI_ERROR(display.QueryMode(&display, mode, &size, &info))) continue;
    const PoolPtr<ModeInformation> owner(info);
    if (info->HorizontalResolution == kSetupWidth && matches(info->VerticalResolution)) return mode;
  }
  return std::nullopt;
}

}  // namespace

void PutSetupModeFirst(Display& display) {
  const auto first = FindMode(display, [](uint32_t) { return true; });
  const auto wanted = FindMode(display, [](uint32_t height) { return height == kSetupHeight; });
  if (!wanted || wanted == first) return;

  const Renumbering& renumbering =
      gRenumberings.emplace_back(Renumbering{&display, display, *first, *wanted});
  display.QueryMode = QueryMode;
  display.SetMode = SetMode;
  display.Mode->Mode = renumbering.Traded(display.Mode->Mode);
}

}  // namespace qx
