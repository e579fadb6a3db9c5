#include "core/console/text_screen.h"

#include <algorithm>
#include <optional>

#include "core/console/screen_writer.h"
#include "core/post/boot_logo_table.h"
#include "runtime/services.h"

namespace qx {
namespace {

struct RowRange {
  size_t first;
  size_t last;
};

std::optional<RowRange> gDirtyRows;

EFI_STATUS EFIAPI ScreenInfoInvalidateLogo() {
  InvalidateBootLogoTable();
  return EFI_SUCCESS;
}

PoolPtr<SCREEN_BUFFER> AllocateScreenBuffer() {
  return PoolPtr<SCREEN_BUFFER>(
      static_cast<SCREEN_BUFFER*>(EngineAllocateZeroPool(sizeof(SCREEN_BUFFER))));
}

}  // namespace

TEXT_SCREEN_INFO_PROTOCOL gTextScreenInfo{ScreenInfoInvalidateLogo, kMaxTextRows, kMaxTextColumns};
PoolPtr<SCREEN_BUFFER> gDrawingBuffer;
PoolPtr<SCREEN_BUFFER> gScreenCopy;

void SCREEN_BUFFER::Blank(size_t first, size_t count) {
  std::fill_n(attributes.begin() + first, count, kPlainAttribute);
  std::fill_n(characters.begin() + first, count, u' ');
}

void SCREEN_BUFFER::Copy(const SCREEN_BUFFER& source, size_t from, size_t to, size_t count) {
  std::memmove(attributes.data() + to, source.attributes.data() + from, count);
  std::memmove(characters.data() + to, source.characters.data() + from, count * sizeof(char16_t));
}

EFI_STATUS AllocateScreenBuffers() {
  gScreenCopy = AllocateScreenBuffer();
  gDrawingBuffer = AllocateScreenBuffer();
  if (!gScreenCopy || !gDrawingBuffer) return EFI_OUT_OF_RESOURCES;
  ResetDrawingBuffer();
  return EFI_SUCCESS;
}

void ResetDrawingBuffer() {
  gDrawingBuffer->Blank();
}

void MarkRowsDirty(size_t first, size_t last) {
  if (first > last) std::swap(first, last);
  const RowRange pending = gDirtyRows.value_or(RowRange{first, last});
  gDirtyRows = {std::min(first, pending.first), std::max(last, pending.last)};
}

void MarkAllRowsDirty() {
  MarkRowsDirty(0, gTextRows - 1);
}

void FlushScreen() {
  if (!gDirtyRows || !gST->ConOut || gDirtyRows->first >= gTextRows) return;
  const size_t first = gDirtyRows->first;
  const size_t last = std::min(gDirtyRows->last, gTextRows - 1);
  if (!FlushChangedRuns(first, last)) return FlushRowsCharByChar(first, last);

  const size_t start = CellIndex(0, first);
  gScreenCopy->Copy(*gDrawingBuffer, start, start, CellIndex(0, last + 1) - start);
  gDirtyRows.reset();
}

void PlaceConsoleCursor(size_t column, size_t row) {
  auto* console = gST->ConOut;
  if (console && column < gTextColumns && row < gTextRows) {
    console->SetCursorPosition(console, column, row);
  }
}

void ForgetScreenContents() {
  gScreenCopy->attributes.fill(0);
  gScreenCopy->characters.fill(0);
}

void ClearConsole() {
  auto* console = gST->ConOut;
  if (!console) return;
  console->EnableCursor(console, false);
  console->SetAttribute(console, kPlainAttribute);
  console->ClearScreen(console);
  gScreenCopy->Blank();
}

void ClearTextScreen() {
  ResetDrawingBuffer();
  ClearConsole();
  MarkAllRowsDirty();
}

SavedTextScreen SaveTextScreen() {
  return std::make_unique<SCREEN_BUFFER>(*gDrawingBuffer);
}

void RestoreTextScreen(SavedTextScreen copy) {
  if (!copy) return;
  *gDrawingBuffer = *copy;
  ForgetScreenContents();
  MarkAllRowsDirty();
  FlushScreen();
}

}  // namespace qx
