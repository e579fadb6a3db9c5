#include "runtime/text.h"

#include <algorithm>

#include "runtime/byte_reader.h"

namespace qx {
namespace {

template <typename Char>
std::vector<std::basic_string_view<Char>> SplitText(std::basic_string_view<Char> text,
                                                    Char separator) {
  std::vector<std::basic_string_view<Char>> pieces;
  for (size_t start = 0; !text.empty() && start <= text.size();) {
    const size_t end = std::min(text.find(separator, start), text.size());
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

}  // namespace

std::u16string AsciiToUnicode(std::string_view text) {
  const ByteView bytes = BytesOfElements(text);
  return {bytes.begin(), bytes.end()};
}

std::string UnicodeToAscii(std::u16string_view text) {
  return {text.begin(), text.end()};
}

std::u16string TextFromBytes(ByteView bytes) {
  return ByteReader(bytes).Utf16String();
}

std::string AsciiFromBytes(ByteView bytes) {
  return ByteReader(bytes).AsciiString();
}

size_t CopyText(std::span<char16_t> field, std::u16string_view text) {
  if (field.empty()) return 0;
  const size_t count = text.copy(field.data(), field.size() - 1);
  std::ranges::fill(field.subspan(count), u'\0');
  return count;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  return SplitText(text, separator);
}

std::vector<std::u16string_view> Split(std::u16string_view text, char16_t separator) {
  return SplitText(text, separator);
}

std::u16string ToUpper(std::u16string_view text) {
  std::u16string upper(text);
  for (char16_t& character : upper) character = ToUpper(character);
  return upper;
}

std::u16string ToLower(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& character : lower) character = ToLower(character);
  return lower;
}

int32_t TextToInt(std::u16string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(u" \t"), text.size()));
  const bool negative = text.starts_with(u'-');
  if (negative || text.starts_with(u'+')) text.remove_prefix(1);

  const int64_t limit = negative ? -int64_t{INT32_MIN} : INT32_MAX;
  int64_t magnitude = 0;
  for (const char16_t character : text) {
    if (!IsDigit(character)) break;
    magnitude = std::min(magnitude * 10 + (character - '0'), limit);
  }
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

std::u16string ValueToText(uint64_t value, unsigned base) {
  std::u16string digits;
  do {
    digits += u"0123456789ABCDEF"[value % base];
    value /= base;
  } while (value != 0);
  std::ranges::reverse(digits);
  return digits;
}

void ZeroAndFreeString(std::u16string& text) {
  text.resize(text.capacity());
  for (volatile char16_t& character : text) character = 0;
  std::u16string().swap(text);
}

}  // namespace qx
