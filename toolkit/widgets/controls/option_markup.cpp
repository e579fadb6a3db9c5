#include "toolkit/widgets/controls/option_markup.h"

#include <algorithm>

#include "runtime/format.h"

namespace qx {
namespace {

namespace Row {
constexpr size_t kLength = 4;
constexpr size_t kTextColor = 7;
constexpr size_t kBackground = 16;
constexpr size_t kText = 25;
}  // namespace Row

namespace Option {
constexpr size_t kDisplay = 2;
constexpr size_t kLength = 4;
constexpr size_t kColor = 7;
constexpr size_t kClose = 12;
constexpr size_t kText = 13;
}  // namespace Option

constexpr size_t kLengthDigits = 2;
constexpr size_t kLongestMarkedText = 0xFF;
constexpr size_t kColorDigits = 8;
constexpr Color kRedMarkup = 0xFFFF0037;

// Upper-case digits only; any other character counts as 0.
uint32_t ReadHex(std::u16string_view text, size_t start, size_t digits) {
  uint32_t value = 0;
  for (const char16_t c : text.substr(start, digits)) {
    uint32_t digit = 0;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    value = value << 4 | digit;
  }
  return value;
}

std::u16string_view Cut(std::u16string_view text, size_t start, size_t length) {
  return text.substr(start, std::min(length, text.size() - start));
}

}  // namespace

std::optional<ROW_MARKUP> ParseRowMarkup(std::u16string_view text) {
  if (text.size() < Row::kText || !text.starts_with(u"[:C")) return std::nullopt;
  return ROW_MARKUP{Cut(text, Row::kText, ReadHex(text, Row::kLength, kLengthDigits)),
                    ReadHex(text, Row::kTextColor, kColorDigits),
                    ReadHex(text, Row::kBackground, kColorDigits)};
}

std::u16string MakeRowMarkup(std::u16string_view shown, Color text, Color background) {
  const std::u16string_view kept = shown.substr(0, std::min(shown.size(), kLongestMarkedText));
  return Format(u"[:C %02X %08X %08X %s", kept.size(), text, background, kept);
}

bool HasOptionMarkup(std::u16string_view text) {
  return text.size() > Option::kClose && text.starts_with(u"[:") && text[Option::kClose] == u']';
}

std::optional<OPTION_MARKUP> ParseOptionMarkup(std::u16string_view text) {
  if (!HasOptionMarkup(text)) return std::nullopt;
  return OPTION_MARKUP{text[Option::kDisplay] != u'N',
                       Cut(text, Option::kText, ReadHex(text, Option::kLength, kLengthDigits)),
                       text[Option::kColor] == u'R' ? kRedMarkup : kWhite};
}

}  // namespace qx
