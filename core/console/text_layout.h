// Measuring and wrapping text for the text screen, and the colour sequences inside it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "uefi/base.h"

namespace qx {

// Colour sequences count as the characters that they consist of.
size_t WidthInCells(std::u16string_view text);
bool IsWideGlyph(char16_t character);
size_t CountCharsFittingWidth(std::u16string_view text, size_t cells);

// ESC [ intensity ; foreground ; background m, in at most 11 characters.
struct ColorEscape {
  std::optional<uint8_t> intensity;
  std::optional<uint8_t> foreground;
  std::optional<uint8_t> background;
  size_t length = 0;

  // What the sequence leaves out stays as in `attribute`.
  uint8_t ApplyTo(uint8_t attribute) const;
};

// The sequence that `text` starts with.
std::optional<ColorEscape> ParseColorEscape(std::u16string_view text);

// Breaks at line ends, then at blanks, and within a word only when it is wider than a line. A line
// starts with the colour sequence that was in force before it.
std::vector<std::u16string> WrapTextLines(std::u16string_view text, size_t width);

enum class NumberRadix : uint8_t { Decimal = 10, Hexadecimal = 16, SignedDecimal = 32 };

// Reads up to the first character that is no digit.
uint64_t StrToNumber(std::u16string_view text, NumberRadix radix);
std::u16string FormatTwoDigitNumber(unsigned number);

}  // namespace qx
