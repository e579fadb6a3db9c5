#include "core/console/screen_writer.h"

#include <algorithm>
#include <optional>

#include "core/console/text_layout.h"
#include "core/console/text_screen.h"
#include "runtime/services.h"

namespace qx {
namespace {

// Sending this many unchanged cells again is cheaper than moving the cursor past them.
constexpr size_t kCheapCells = 10;

// The cells from `begin` up to, but not including, `end`.
struct Cells {
  size_t begin;
  size_t end;

  size_t Count() const { return end - begin; }
};

Cells WritableCellsOf(size_t row) {
  return {CellIndex(0, row), CellIndex(0, row + 1) - (row == gTextRows - 1 ? 1 : 0)};
}

size_t CellAfter(size_t cell) {
  return cell + (IsWideGlyph(gDrawingBuffer->characters[cell]) ? 2 : 1);
}

template <typename Plane>
bool IsShown(Plane SCREEN_BUFFER::*plane, Cells cells) {
  const auto* drawn = ((*gDrawingBuffer).*plane).data();
  const auto* shown = ((*gScreenCopy).*plane).data();
  return std::equal(drawn + cells.begin, drawn + cells.end, shown + cells.begin);
}

// The longest stretch of one attribute at the start of `rest`.
Cells FirstRun(Cells rest) {
  const auto& attributes = gDrawingBuffer->attributes;
  size_t end = rest.begin;
  while (end < rest.end && attributes[end] == attributes[rest.begin]) end = CellAfter(end);
  return {rest.begin, std::min(end, rest.end)};
}

struct Change {
  size_t first;
  size_t last;
};

// The first and the last character of the run that have to be written.
std::optional<Change> FindChange(Cells run) {
  std::optional<Change> change;
  for (size_t cell = run.begin; cell < run.end; cell = CellAfter(cell)) {
    if (gDrawingBuffer->characters[cell] == gScreenCopy->characters[cell]) continue;
    change = {change ? change->first : cell, cell};
  }
  if (!change) return std::nullopt;

  // A wide glyph on the screen that loses its first half must lose its second too.
  const size_t next = CellAfter(change->last);
  if (next < run.end && IsWideGlyph(gScreenCopy->characters[next - 1])) change->last = next;
  return change;
}

struct Step {
  size_t end;
  bool write;
};

// How much of the run to deal with now, and whether by writing or by skipping it.
Step PlanStep(Cells run) {
  if (run.Count() <= kCheapCells || !IsShown(&SCREEN_BUFFER::attributes, run)) {
    return {run.end, true};
  }
  const auto change = FindChange(run);
  if (!change) return {run.end, false};
  if (change->first - run.begin > kCheapCells) return {change->first, false};
  return {run.end - change->last <= kCheapCells ? run.end : CellAfter(change->last), true};
}

// Remembers the console's attribute and cursor, so as to set them only when they have to change.
class ConsoleWriter {
 public:
  // `line` has room for the characters of the longest write and a terminator.
  explicit ConsoleWriter(char16_t* line) : line_(line) {}

  void StartRow(size_t row) {
    console_->EnableCursor(console_, false);
    MoveTo(CellIndex(0, row));
  }

  void Write(Cells cells) {
    size_t length = 0;
    bool wide = false;
    for (size_t cell = cells.begin; cell < cells.end; cell = CellAfter(cell)) {
      // A wide glyph in a row's last cell would spill over its end.
      line_[length] = CellAfter(cell) > cells.end ? u' ' : gDrawingBuffer->characters[cell];
      wide |= IsWideGlyph(line_[length++]);
    }
    line_[length] = 0;

    const uint8_t attribute = gDrawingBuffer->attributes[cells.begin];
    if (attribute_ != attribute) console_->SetAttribute(console_, attribute);
    attribute_ = attribute;
    if (cursor_ != cells.begin) MoveTo(cells.begin);
    console_->OutputString(console_, line_);
    // The platform's console may move its cursor by another count for a wide glyph.
    cursor_ = wide ? kUnknown : cells.end;
  }

 private:
  static constexpr size_t kUnknown = SIZE_MAX;

  void MoveTo(size_t cell) {
    console_->SetCursorPosition(console_, cell % gTextColumns, cell / gTextColumns);
    cursor_ = cell;
  }

  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console_ = gST->ConOut;
  char16_t* line_;
  size_t attribute_ = kUnknown;
  size_t cursor_ = kUnknown;
};

}  // namespace

bool FlushChangedRuns(size_t firstRow, size_t lastRow) {
  Buffer line = Buffer::Allocate((gTextColumns + 1) * sizeof(char16_t));
  if (!line) return false;

  ConsoleWriter writer(reinterpret_cast<char16_t*>(line.data()));
  for (size_t row = firstRow; row <= lastRow; ++row) {
    Cells rest = WritableCellsOf(row);
    if (IsShown(&SCREEN_BUFFER::attributes, rest) && IsShown(&SCREEN_BUFFER::characters, rest)) {
      continue;
    }
    writer.StartRow(row);
    while (rest.Count() != 0) {
      const Step step = PlanStep(FirstRun(rest));
      if (step.write) writer.Write({rest.begin, step.end});
      rest.begin = step.end;
    }
  }
  return true;
}

void FlushRowsCharByChar(size_t firstRow, size_t lastRow) {
  char16_t character[2];
  ConsoleWriter writer(character);
  for (size_t row = firstRow; row <= lastRow; ++row) {
    const Cells cells = WritableCellsOf(row);
    writer.StartRow(row);
    for (size_t cell = cells.begin; cell < cells.end; cell = CellAfter(cell)) {
      writer.Write({cell, std::min(CellAfter(cell), cells.end)});
    }
  }
}

}  // namespace qx
