#include "runtime/hex_text.h"

#include <algorithm>

#include "runtime/text.h"

namespace qx {
namespace {

constexpr size_t kDigitsPerCharacter = 4;

std::u16string_view LeadingDigits(std::u16string_view text) {
  return {text.begin(),
          std::ranges::find_if_not(text, [](char16_t c) { return HexDigitValue(c).has_value(); })};
}

void AppendDigits(std::u16string& text, uint8_t byte) {
  constexpr std::u16string_view kDigits = u"0123456789abcdef";
  text += kDigits[byte >> 4];
  text += kDigits[byte & 0xF];
}

}  // namespace

Bytes HexStringToBuffer(std::u16string_view text) {
  const std::u16string_view digits = LeadingDigits(text);
  Bytes number((digits.size() + 1) / 2);
  for (size_t i = 0; i < digits.size(); ++i) {
    number[i / 2] |= *HexDigitValue(digits[digits.size() - 1 - i]) << (i % 2 * 4);
  }
  return number;
}

std::u16string BufferToHexString(ByteView number) {
  return ToUpper(BufferToConfigHexString(Bytes(number.rbegin(), number.rend())));
}

Bytes HexStringPairsToBuffer(std::u16string_view text) {
  Bytes bytes;
  for (text = LeadingDigits(text); text.size() >= kDigitsPerCharacter;
       text.remove_prefix(kDigitsPerCharacter)) {
    for (const uint8_t byte : HexStringToBuffer(text.substr(0, kDigitsPerCharacter)))
      bytes.push_back(byte);
  }
  return bytes;
}

std::u16string UnicodeToConfigString(std::u16string_view text) {
  std::u16string digits;
  for (const char16_t character : text) {
    AppendDigits(digits, character >> 8);
    AppendDigits(digits, character & 0xFF);
  }
  return digits;
}

std::u16string StringToConfigHex(ByteView value) {
  if (value.size() <= sizeof(uint64_t)) return BufferToHexString(value);
  return ToUpper(UnicodeToConfigString(TextFromBytes(value)));
}

std::u16string BufferToConfigHexString(ByteView bytes) {
  std::u16string digits;
  for (const uint8_t byte : bytes) AppendDigits(digits, byte);
  return digits;
}

}  // namespace qx
