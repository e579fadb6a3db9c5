// A text's colour escapes, and its lines inside a rectangle.
#pragma once

#include <string>
#include <vector>

#include "toolkit/text/text_style.h"

namespace qx {

// A text as it is shown: without its escapes, and with the places where they change the colour.
struct ColoredText {
  struct ColorChange {
    size_t position;
    Color color;
  };

  std::u16string text;
  std::vector<ColorChange> changes;
};

// An escape is ESC [ or its spelt-out form \x1b[, then numbers between semicolons, then m. The
// number between the first two semicolons is the colour code, 30 to 45.
ColoredText ParseColorEscapes(std::u16string_view raw);

struct TextFlow {
  bool multiLine = true;
  bool wordBreak = true;  // Otherwise a line is cut at the width.
};

struct TEXT_LAYOUT {
  static constexpr size_t kMaxLines = 50;

  struct Line {
    size_t start;
    size_t length;  // With the white space or line feed that ends it.
    Point origin;   // The start of its baseline.
  };

  std::vector<Line> lines;
};

struct TextBlock {
  Rect area;
  TextFlow flow;
  int lineHeight = 0;
  Alignment horizontal = Alignment::Start;
  Alignment vertical = Alignment::Start;
};

// The lines that begin inside the block's area, and always the first. A final line feed is
// followed by an empty line, for the caret.
TEXT_LAYOUT TextLayoutSetText(std::u16string_view text, const TextStyle& style,
                              const TextBlock& block);

// Of the widest line, when only line feeds end a line.
int TextLayoutMeasureWidth(std::u16string_view text, const TextStyle& style);

int TextLayoutMeasureHeight(std::u16string_view text, const TextStyle& style,
                            const TextBlock& block);

// Whether the whole text shows in the block: no line wider than the area, and no line below the
// lines that the area's height holds (the first line is always held).
bool TextLayoutFits(std::u16string_view text, const TextStyle& style, const TextBlock& block);

// What shows of a text that does not fit: the lines that the block holds, the last of them cut to
// leave room for an ellipsis after it.
std::u16string TextLayoutEllipsize(std::u16string_view text, const TextStyle& style,
                                   const TextBlock& block);

// Where on its line's baseline the caret stands.
Point TextLayoutCaretPosition(const TEXT_LAYOUT& layout, std::u16string_view text,
                              const TextStyle& style, size_t index);

// A line of the text's colour, from the caret's foot on the baseline upward, kept on the surface.
void TextLayoutDrawCaret(const TEXT_LAYOUT& layout, CSurface& surface, std::u16string_view text,
                         const TextStyle& style, size_t index);

void TextLayoutDraw(const TEXT_LAYOUT& layout, CSurface& surface, const ColoredText& text,
                    TextStyle style);

}  // namespace qx
