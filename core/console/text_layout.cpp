#include "core/console/text_layout.h"

#include <algorithm>

#include "core/strings/display_width.h"
#include "runtime/format.h"
#include "runtime/text.h"
#include "uefi/hii_font.h"
#include "uefi/simple_text_output.h"

namespace qx {
namespace {

constexpr std::u16string_view kEscapeStart = u"\x1B[";
constexpr size_t kLongestEscape = 11;

constexpr uint8_t kForegroundBits = 0x0F;
constexpr uint8_t kIntensityBit = 0x08;
constexpr uint8_t kFirstForegroundCode = 30;
constexpr uint8_t kFirstBackgroundCode = 40;

// The sequences count their colours red first, the console blue first.
uint8_t ColourOfCode(uint8_t code, uint8_t firstCode) {
  constexpr uint8_t kColours[] = {EFI_BLACK, EFI_RED,     EFI_GREEN, EFI_BROWN,
                                  EFI_BLUE,  EFI_MAGENTA, EFI_CYAN,  EFI_LIGHTGRAY};
  const size_t index = code - firstCode;
  return index < std::size(kColours) ? kColours[index] : EFI_BLACK;
}

// Takes a line and its break off the front of `text`.
std::u16string_view TakeInputLine(std::u16string_view& text) {
  const auto line = text.substr(0, text.find_first_of(u"\r\n"));
  text.remove_prefix(line.size());
  if (text.starts_with(u'\r')) text.remove_prefix(1);
  if (text.starts_with(u'\n')) text.remove_prefix(1);
  return line;
}

// Takes what fits the width, and at least one character, off the front of `line`.
std::u16string_view TakeFittingPart(std::u16string_view& line, size_t width) {
  auto part = line.substr(0, std::max<size_t>(CountCharsFittingWidth(line, width), 1));
  const size_t blank = part.rfind(u' ');
  if (part.size() < line.size() && blank != part.npos && blank != 0) {
    line.remove_prefix(blank + 1);
    return part.substr(0, blank);
  }
  line.remove_prefix(part.size());
  return part;
}

std::u16string_view LastColourEscape(std::u16string_view text, std::u16string_view earlier) {
  for (; !text.empty(); text.remove_prefix(1)) {
    if (const auto escape = ParseColorEscape(text)) earlier = text.substr(0, escape->length);
  }
  return earlier;
}

}  // namespace

size_t WidthInCells(std::u16string_view text) {
  return GetStringDisplayWidth(text) / EFI_GLYPH_HEIGHT;
}

bool IsWideGlyph(char16_t character) {
  return WidthInCells({&character, 1}) == 2;
}

size_t CountCharsFittingWidth(std::u16string_view text, size_t cells) {
  size_t count = 0;
  for (size_t used = 0; count < text.size(); ++count) {
    used += WidthInCells(text.substr(count, 1));
    if (used > cells) break;
  }
  return count;
}

uint8_t ColorEscape::ApplyTo(uint8_t attribute) const {
  uint8_t front = attribute & kForegroundBits;
  if (foreground) front = ColourOfCode(*foreground, kFirstForegroundCode);
  if (intensity) front = (front & ~kIntensityBit) | (*intensity % 2 != 0 ? kIntensityBit : 0);
  return EFI_TEXT_ATTR(
      front, background ? ColourOfCode(*background, kFirstBackgroundCode) : attribute >> 4);
}

std::optional<ColorEscape> ParseColorEscape(std::u16string_view text) {
  if (!text.starts_with(kEscapeStart)) return std::nullopt;
  const size_t end = text.substr(0, kLongestEscape).find(u'm');
  if (end == text.npos) return std::nullopt;

  ColorEscape escape;
  escape.length = end + 1;
  const auto numbers = Split(text.substr(0, end).substr(kEscapeStart.size()), u';');
  const auto read = [](std::u16string_view digits, std::optional<uint8_t>& number) {
    if (!digits.empty()) number = StrToNumber(digits, NumberRadix::Decimal);
  };
  if (numbers.size() > 1) read(numbers[0], escape.intensity);
  if (numbers.size() > 2) read(numbers[1], escape.foreground);
  if (!numbers.empty()) read(numbers.back(), escape.background);
  return escape;
}

std::vector<std::u16string> WrapTextLines(std::u16string_view text, size_t width) {
  std::vector<std::u16string> lines;
  std::u16string_view colour;
  while (!text.empty()) {
    std::u16string_view rest = TakeInputLine(text);
    do {
      const auto part = TakeFittingPart(rest, width);
      lines.emplace_back(part.starts_with(kEscapeStart) ? u"" : colour).append(part);
      colour = LastColourEscape(part, colour);
    } while (!rest.empty());
  }
  return lines;
}

uint64_t StrToNumber(std::u16string_view text, NumberRadix radix) {
  const bool negative = radix == NumberRadix::SignedDecimal && text.starts_with(u'-');
  const unsigned base = radix == NumberRadix::Hexadecimal ? 16 : 10;
  uint64_t number = 0;
  for (const char16_t character : text.substr(negative ? 1 : 0)) {
    const auto digit = HexDigitValue(character);
    if (!digit || *digit >= base) break;
    number = number * base + *digit;
  }
  return negative ? -number : number;
}

std::u16string FormatTwoDigitNumber(unsigned number) {
  return Format(u"%02u", number);
}

}  // namespace qx
