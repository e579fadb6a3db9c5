// The engine's text screen: an off-screen image that everything draws into, and a copy of what the
// console shows. Whoever draws marks the rows and calls FlushScreen, which sends only what changed.
#pragma once

#include <array>
#include <memory>

#include "runtime/pool.h"
#include "uefi/board/text_screen_info.h"
#include "uefi/simple_text_output.h"

namespace qx {

inline constexpr size_t kMaxTextColumns = 100;
inline constexpr size_t kMaxTextRows = 31;
inline constexpr size_t kScreenCells = kMaxTextColumns * kMaxTextRows;

inline constexpr uint8_t kPlainAttribute = EFI_TEXT_ATTR(EFI_LIGHTGRAY, EFI_BLACK);

// A wide character is stored in the first of its two cells; the second is passed over.
struct SCREEN_BUFFER {
  std::array<uint8_t, kScreenCells> attributes;
  std::array<char16_t, kScreenCells> characters;

  // These take cell indexes. The two ranges of a copy may overlap.
  void Blank(size_t first = 0, size_t count = kScreenCells);
  void Copy(const SCREEN_BUFFER& source, size_t from, size_t to, size_t count);
};

// Other modules read the live size straight from the protocol.
extern TEXT_SCREEN_INFO_PROTOCOL gTextScreenInfo;
inline constexpr size_t& gTextRows = gTextScreenInfo.Rows;
inline constexpr size_t& gTextColumns = gTextScreenInfo.Columns;

extern PoolPtr<SCREEN_BUFFER> gDrawingBuffer;
extern PoolPtr<SCREEN_BUFFER> gScreenCopy;

inline size_t CellIndex(size_t column, size_t row) {
  return row * gTextColumns + column;
}

// Comes before anything else here, in a test too.
EFI_STATUS AllocateScreenBuffers();

void ResetDrawingBuffer();

// Both rows are included.
void MarkRowsDirty(size_t first, size_t last);
void MarkAllRowsDirty();

void FlushScreen();

// Puts the console's own cursor on a cell, where whoever writes to the console directly goes on.
// The console may count wide glyphs otherwise than this module does, so where a write of ours
// left its cursor says nothing about the cell behind it.
void PlaceConsoleCursor(size_t column, size_t row);

// Makes the next flush send every cell of the rows that it covers. For whoever has changed the
// screen behind this module's back.
void ForgetScreenContents();

// Empties the console and hides its cursor; the drawing buffer stays.
void ClearConsole();

// Empties the console and the drawing buffer.
void ClearTextScreen();

using SavedTextScreen = std::unique_ptr<SCREEN_BUFFER>;
SavedTextScreen SaveTextScreen();

// Puts the copy back and writes every cell again; nothing happens without a copy.
void RestoreTextScreen(SavedTextScreen copy);

}  // namespace qx
