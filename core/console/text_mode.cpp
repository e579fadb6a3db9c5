#include "core/console/text_mode.h"

#include <algorithm>

#include "core/console/text_screen.h"
#include "runtime/services.h"

namespace qx {
namespace {

std::optional<TextSize> QueryModeSize(size_t mode) {
  TextSize size{};
  const EFI_STATUS status = gST->ConOut->QueryMode(gST->ConOut, mode, &size.columns, &size.rows);
  if (EFI_ERROR(status)) return std::nullopt;
  return size;
}

bool SetModeOfSize(TextSize size) {
  for (int32_t mode = 0; mode < gST->ConOut->Mode->MaxMode; ++mode) {
    if (QueryModeSize(mode) == size) return !EFI_ERROR(gST->ConOut->SetMode(gST->ConOut, mode));
  }
  return false;
}

}  // namespace

std::optional<TextSize> QueryConsoleSize() {
  return gST->ConOut ? QueryModeSize(gST->ConOut->Mode->Mode) : std::nullopt;
}

TextSize TextScreenSize() {
  return {gTextColumns, gTextRows};
}

void SetTextScreenSize(TextSize size) {
  gTextColumns = std::clamp<size_t>(size.columns, 1, kMaxTextColumns);
  gTextRows = std::clamp<size_t>(size.rows, 1, kMaxTextRows);
}

bool ExceedsTextScreen(TextSize size) {
  return size.columns > gTextColumns && size.rows > gTextRows;
}

EFI_STATUS SelectTextModeBySize() {
  if (!gST->ConOut) return EFI_NOT_READY;
  gST->ConOut->Reset(gST->ConOut, false);
  gScreenCopy->Blank();
  if (SetModeOfSize(TextScreenSize())) return EFI_SUCCESS;
  SetTextScreenSize(kFallbackTextSize);
  return gST->ConOut->SetMode(gST->ConOut, 0);
}

}  // namespace qx
