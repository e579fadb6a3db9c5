// Small operations on UTF-16 and 8-bit text that the standard strings lack.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/bytes.h"

namespace qx {

// Each byte widened, and each character cut to its low byte.
std::u16string AsciiToUnicode(std::string_view text);
std::string UnicodeToAscii(std::u16string_view text);

// The text in a field or a variable: up to its terminator, or to the end of the bytes.
std::u16string TextFromBytes(ByteView bytes);
std::string AsciiFromBytes(ByteView bytes);

// A text from another module, where null stands for none.
inline std::u16string_view TextOrEmpty(const char16_t* text) {
  return text ? text : u"";
}

// Fills `field` with as much of the text as leaves room for a terminator, and zeros behind it.
// Returns the number of characters copied.
size_t CopyText(std::span<char16_t> field, std::u16string_view text);

// The pieces between separators; an empty text has none.
std::vector<std::string_view> Split(std::string_view text, char separator);
std::vector<std::u16string_view> Split(std::u16string_view text, char16_t separator);

constexpr bool IsDigit(char32_t character) {
  return character >= '0' && character <= '9';
}

constexpr bool IsPrintableAscii(char32_t character) {
  return character >= 0x20 && character <= 0x7E;
}

constexpr std::optional<uint8_t> HexDigitValue(char32_t character) {
  if (IsDigit(character)) return character - '0';
  if (character >= 'A' && character <= 'F') return character - 'A' + 10;
  if (character >= 'a' && character <= 'f') return character - 'a' + 10;
  return std::nullopt;
}

// Only the letters A to Z change case.
constexpr char16_t ToUpper(char16_t character) {
  return character >= 'a' && character <= 'z' ? character - 'a' + 'A' : character;
}
constexpr char16_t ToLower(char16_t character) {
  return character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character;
}
std::u16string ToUpper(std::u16string_view text);
std::u16string ToLower(std::u16string_view text);

// In place, and without looking for a terminator.
inline void UpperCaseString(std::span<char16_t> text) {
  for (char16_t& character : text) character = ToUpper(character);
}

inline std::u16string TrimTrailingBlanks(std::u16string_view text) {
  return std::u16string(text.substr(0, text.find_last_not_of(u' ') + 1));
}

// Leading blanks and tabs, an optional sign and decimal digits, clamped to 32 bits.
int32_t TextToInt(std::u16string_view text);

// The digits of a number, with upper-case letters in bases above ten.
std::u16string ValueToText(uint64_t value, unsigned base = 10);

// Overwrites a secret before its memory is given back.
void ZeroAndFreeString(std::u16string& text);

}  // namespace qx
