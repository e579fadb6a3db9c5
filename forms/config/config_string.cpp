#include "forms/config/config_string.h"

#include <algorithm>

#include "runtime/text.h"

namespace qx {
namespace {

constexpr std::u16string_view kGuidKey = u"GUID=";
constexpr std::u16string_view kNameKey = u"&NAME=";

// Peers match headers in lower case; values have always gone out in upper case.
constexpr char kLowerDigits[] = "0123456789abcdef";
constexpr char kUpperDigits[] = "0123456789ABCDEF";

constexpr size_t kWidestNumber = sizeof(uint64_t);
constexpr size_t kDigitsPerCharacter = 4;

void AppendByte(std::u16string& text, uint8_t byte, const char* digits) {
  text += digits[byte >> 4];
  text += digits[byte & 0xF];
}

void AppendHeaderBytes(std::u16string& text, ByteView bytes) {
  for (const uint8_t byte : bytes) AppendByte(text, byte, kLowerDigits);
}

void AppendCharacters(std::u16string& text, std::u16string_view characters, const char* digits) {
  for (const char16_t character : characters) {
    AppendByte(text, character >> 8, digits);
    AppendByte(text, character & 0xFF, digits);
  }
}

void AppendNumber(std::u16string& text, ByteView value) {
  for (auto byte = value.rbegin(); byte != value.rend(); ++byte) {
    AppendByte(text, *byte, kUpperDigits);
  }
}

std::u16string_view LeadingDigits(std::u16string_view text) {
  size_t count = 0;
  while (count < text.size() && HexDigitValue(text[count])) ++count;
  return text.substr(0, count);
}

// The text behind the first `key`.
std::optional<std::u16string_view> Behind(std::u16string_view text, std::u16string_view key) {
  const size_t position = text.find(key);
  if (position == text.npos) return std::nullopt;
  return text.substr(position + key.size());
}

// The text behind the last of `keys`, when the response has a header and then all of them in order.
std::optional<std::u16string_view> BehindKeys(std::u16string_view response,
                                              std::initializer_list<std::u16string_view> keys) {
  if (!response.starts_with(kGuidKey)) return std::nullopt;
  auto rest = Behind(response, kNameKey);
  if (rest) rest = Behind(*rest, kConfigPathKey);
  for (const std::u16string_view key : keys) {
    if (rest) rest = Behind(*rest, key);
  }
  return rest;
}

std::optional<std::u16string_view> BlockValueText(std::u16string_view response) {
  return BehindKeys(response, {kConfigOffsetKey, kConfigWidthKey, kConfigValueKey});
}

Result<Bytes> OfWidth(Bytes value, size_t width) {
  if (value.empty()) return Failure{EFI_NOT_FOUND};
  value.resize(width);
  return value;
}

}  // namespace

std::u16string BuildConfigHeader(const EFI_GUID& guid, std::u16string_view name,
                                 ByteView devicePath) {
  std::u16string header(kGuidKey);
  AppendHeaderBytes(header, BytesOf(guid));
  AppendCharacters(header += kNameKey, name, kLowerDigits);
  AppendHeaderBytes(header += kConfigPathKey, devicePath);
  return header;
}

void AppendConfigOffsetWidth(std::u16string& text, size_t offset, size_t width) {
  text.append(kConfigOffsetKey).append(ToLower(ValueToText(offset, 16)));
  text.append(kConfigWidthKey).append(ToLower(ValueToText(width, 16)));
}

void AppendConfigValue(std::u16string& text, ByteView value) {
  AppendNumber(text += kConfigValueKey, value);
}

void AppendConfigNameValue(std::u16string& text, std::u16string_view name, ByteView value) {
  text.append(u"&").append(name).append(u"=");
  if (value.size() <= kWidestNumber) {
    AppendNumber(text, value);
  } else {
    AppendCharacters(text, TextFromBytes(value), kUpperDigits);
  }
  text += u'&';
}

EFI_STATUS ValidateConfigResponse(std::u16string_view response, bool nameValue) {
  const auto rest = nameValue ? BehindKeys(response, {}) : BlockValueText(response);
  return rest ? EFI_SUCCESS : EFI_NOT_FOUND;
}

Bytes ParseConfigValue(std::u16string_view text) {
  const std::u16string_view digits = LeadingDigits(text);
  Bytes value((digits.size() + 1) / 2);
  for (size_t place = 0; place < digits.size(); ++place) {
    value[place / 2] |= *HexDigitValue(digits[digits.size() - 1 - place]) << (place % 2 * 4);
  }
  return value;
}

Bytes ParseNameValueConfigValue(std::u16string_view text, size_t width) {
  if (width <= kWidestNumber) return ParseConfigValue(text);

  const std::u16string_view digits = LeadingDigits(text);
  Bytes value(std::max((digits.size() + 1) / 2, width));
  for (size_t i = 0; i < digits.size() / kDigitsPerCharacter; ++i) {
    const auto character = digits.substr(i * kDigitsPerCharacter, kDigitsPerCharacter);
    CopyBytes(ByteSpan(value).subspan(i * sizeof(char16_t)), ParseConfigValue(character));
  }
  return value;
}

Result<Bytes> ParseBlockResponse(std::u16string_view response, size_t width) {
  const auto text = BlockValueText(response);
  if (!text) return Failure{EFI_NOT_FOUND};
  return OfWidth(ParseConfigValue(*text), width);
}

Result<Bytes> ParseNameValueResponse(std::u16string_view response, std::u16string_view name,
                                     size_t width) {
  const auto text = BehindKeys(response, {u"&" + std::u16string(name) + u"="});
  if (!text) return Failure{EFI_NOT_FOUND};
  return OfWidth(ParseNameValueConfigValue(*text, width), width);
}

}  // namespace qx
