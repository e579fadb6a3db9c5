#include "core/post/post_messages.h"

#include <algorithm>

#include "core/console/text_drawing.h"
#include "core/console/text_layout.h"
#include "core/console/text_screen.h"
#include "runtime/services.h"

namespace qx {
namespace {

void ScrollPostMessageArea() {
  const size_t top = gPostArea.top;
  const size_t bottom = gPostArea.bottom;
  if (top >= bottom) return;
  const size_t width = std::min(gPostArea.right, gTextColumns);
  for (size_t row = top; row < bottom; ++row) {
    gDrawingBuffer->Copy(*gDrawingBuffer, CellIndex(0, row + 1), CellIndex(0, row), width);
  }
  std::fill_n(gDrawingBuffer->characters.begin() + CellIndex(0, bottom), width, u' ');
}

// Says whether it had to.
bool ScrollCursorIntoArea() {
  if (gPostArea.cursorRow <= gPostArea.bottom) return false;
  ScrollPostMessageArea();
  gPostArea.cursorRow = gPostArea.bottom;
  return true;
}

// Takes what goes on the cursor's row off the front of `text`.
std::u16string_view TakePiece(std::u16string_view& text, size_t columnLimit) {
  const size_t room = columnLimit - std::min(columnLimit, gPostArea.cursorColumn);
  auto piece = text.substr(0, text.find_first_of(u"\r\n"));
  const size_t atLeast = gPostArea.cursorColumn == 0 ? 1 : 0;
  piece = piece.substr(0, std::max(CountCharsFittingWidth(piece, room), atLeast));
  text.remove_prefix(piece.size());
  return piece;
}

// Takes the break behind a piece off `text`. False for a lone carriage return, after which the same
// row is written over.
bool TakeBreak(std::u16string_view& text) {
  const bool carriageReturn = text.starts_with(u'\r');
  if (carriageReturn) text.remove_prefix(1);
  if (!text.starts_with(u'\n')) return !carriageReturn;
  text.remove_prefix(1);
  return true;
}

// Returns how many rows further down the text ends than it began.
size_t DrawPieces(std::u16string_view text, MessageMode mode) {
  const bool asLine = mode == MessageMode::AsLine;
  size_t row = gPostArea.cursorRow;
  for (size_t newLines = 0;;) {
    const auto piece = TakePiece(text, asLine ? gPostArea.right : gTextColumns);
    if (asLine && row >= gTextRows) {
      ScrollPostMessageArea();
      row = gTextRows - 1;
    }
    DrawStringAt(gPostArea.cursorColumn, row, piece, gPostArea.attribute);
    gPostArea.cursorColumn += WidthInCells(piece);
    if (text.empty()) return newLines;

    gPostArea.cursorColumn = 0;
    if (TakeBreak(text)) {
      ++newLines;
      ++row;
    }
  }
}

void MoveMessagesBelow(size_t pictureRows) {
  const size_t kept = std::min(gPostArea.cursorRow, gTextRows - pictureRows);
  // The cursor's own row, which may hold the start of a line, goes along when there is room.
  const size_t rows = std::min(kept + 1, gTextRows - pictureRows);
  gDrawingBuffer->Copy(*gDrawingBuffer, CellIndex(0, gPostArea.cursorRow - kept),
                       CellIndex(0, pictureRows), rows * gTextColumns);
  gDrawingBuffer->Blank(0, CellIndex(0, pictureRows));
  gPostArea.top = pictureRows;
  gPostArea.cursorRow = pictureRows + kept;
}

struct Cell {
  int32_t column;
  int32_t row;
};

// Where the console's cursor was put after the last message.
Cell gPlacedCursor{-1, -1};

void PlaceCursorBehindMessages() {
  PlaceConsoleCursor(gPostArea.cursorColumn, gPostArea.cursorRow);
  if (const auto* console = gST->ConOut; console && console->Mode) {
    gPlacedCursor = {console->Mode->CursorColumn, console->Mode->CursorRow};
  }
}

// The platform may have written lines of its own at the console's cursor since the last message;
// the next one goes on below them.
void FollowConsoleCursor() {
  const auto* console = gST->ConOut;
  if (!gPostArea.shown || !console || !console->Mode) return;
  const auto& mode = *console->Mode;
  if (mode.CursorRow < 0 ||
      (mode.CursorColumn == gPlacedCursor.column && mode.CursorRow == gPlacedCursor.row)) {
    return;
  }
  const size_t row = static_cast<size_t>(mode.CursorRow) + (mode.CursorColumn > 0 ? 1 : 0);
  if (row <= gPostArea.cursorRow) return;
  gPostArea.cursorRow = row;
  gPostArea.cursorColumn = 0;
}

}  // namespace

PostMessageArea gPostArea;

void WritePostMessage(std::u16string_view text, MessageMode mode) {
  FollowConsoleCursor();
  if (mode == MessageMode::AsLine && ScrollCursorIntoArea()) gPostArea.cursorColumn = 0;

  gPostArea.cursorRow += DrawPieces(text, mode);
  if (gPostArea.shown) {
    MarkRowsDirty(gPostArea.top, gPostArea.cursorRow);
    FlushScreen();
  }

  if (mode == MessageMode::AsLine) {
    gPostArea.cursorColumn = 0;
    gPostArea.cursorRow = std::min(gPostArea.cursorRow + 1, gTextRows);
  } else {
    if (gPostArea.cursorColumn > gTextColumns) gPostArea.cursorColumn %= gTextColumns;
    ScrollCursorIntoArea();
  }
  // The platform writes its own messages at the console's cursor, which is to follow ours rather
  // than the console's count of what was written.
  if (gPostArea.shown) PlaceCursorBehindMessages();
}

void ShowPostMessageArea(size_t pictureRows) {
  if (!gPostArea.shown) {
    gPostArea.bottom = std::min(gPostArea.bottom, gTextRows - 1);
    gPostArea.right = std::min(gPostArea.right, gTextColumns);
    MoveMessagesBelow(std::min(pictureRows, gTextRows - 1));
    gPostArea.shown = true;
  }
  MarkRowsDirty(gPostArea.top, gPostArea.cursorRow);
  FlushScreen();
  // Nor may the platform's first message land on the picture.
  PlaceCursorBehindMessages();
}

void RepackPostMessages(size_t columns) {
  const size_t rows = gPostArea.cursorRow;
  for (size_t row = 0; row < rows; ++row) {
    gDrawingBuffer->Copy(*gDrawingBuffer, CellIndex(0, row), row * columns, columns);
  }
  std::fill_n(gDrawingBuffer->characters.begin() + rows * columns, (gTextColumns - columns) * rows,
              u' ');
}

}  // namespace qx
