#include "forms/browser/browser_results.h"

#include <algorithm>

#include "forms/config/config_string.h"
#include "runtime/text.h"

namespace qx {
namespace {

// What follows the key, which is given with its leading "&", in an element that starts with it.
std::optional<std::u16string_view> FieldOf(std::u16string_view element, std::u16string_view key) {
  key.remove_prefix(1);
  if (!element.starts_with(key)) return std::nullopt;
  return element.substr(key.size());
}

std::optional<Bytes> ParseDigits(std::u16string_view digits) {
  const auto isDigit = [](char16_t character) { return HexDigitValue(character).has_value(); };
  if (digits.empty() || !std::ranges::all_of(digits, isDigit)) return std::nullopt;
  return ParseConfigValue(digits);
}

std::optional<size_t> ParseSize(std::u16string_view digits) {
  auto bytes = ParseDigits(digits);
  while (bytes && !bytes->empty() && bytes->back() == 0) bytes->pop_back();
  if (!bytes || bytes->size() > sizeof(size_t)) return std::nullopt;
  return RecordFrom<size_t>(*bytes);
}

}  // namespace

std::u16string BuildBrowserResults(ByteView value) {
  std::u16string results;
  AppendConfigOffsetWidth(results, 0, value.size());
  AppendConfigValue(results, value);
  return results.substr(1);
}

bool ParseBrowserResultValue(ByteSpan value, std::u16string_view results) {
  std::optional<size_t> offset;
  std::optional<size_t> width;
  bool anyBlock = false;
  for (const std::u16string_view element : Split(results, u'&')) {
    if (const auto digits = FieldOf(element, kConfigOffsetKey)) offset = ParseSize(*digits);
    if (const auto digits = FieldOf(element, kConfigWidthKey)) width = ParseSize(*digits);
    const auto digits = FieldOf(element, kConfigValueKey);
    if (!digits) continue;

    auto bytes = ParseDigits(*digits);
    if (!bytes || !offset || !width || !FitsInside(*offset, *width, value.size())) return false;
    bytes->resize(*width);
    CopyBytes(value.subspan(*offset), *bytes);
    offset = width = std::nullopt;
    anyBlock = true;
  }
  return anyBlock;
}

}  // namespace qx
