#include "forms/config/config_string.h"

#include <algorithm>

#include "runtime/hex_text.h"
#include "runtime/text.h"

namespace qx {
namespace {

constexpr std::u16string_view kGuidKey = u"GUID=";
constexpr std::u16string_view kNameKey = u"&NAME=";

constexpr size_t kWidestNumber = sizeof(uint64_t);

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
  header += BufferToConfigHexString(BytesOf(guid));
  header.append(kNameKey).append(UnicodeToConfigString(name));
  header.append(kConfigPathKey).append(BufferToConfigHexString(devicePath));
  return header;
}

void AppendConfigOffsetWidth(std::u16string& text, size_t offset, size_t width) {
  text.append(kConfigOffsetKey).append(ToLower(ValueToText(offset, 16)));
  text.append(kConfigWidthKey).append(ToLower(ValueToText(width, 16)));
}

void AppendConfigValue(std::u16string& text, ByteView value) {
  text.append(kConfigValueKey).append(BufferToHexString(value));
}

void AppendConfigNameValue(std::u16string& text, std::u16string_view name, ByteView value) {
  text.append(u"&").append(name).append(u"=").append(StringToConfigHex(value)).append(u"&");
}

EFI_STATUS ValidateConfigResponse(std::u16string_view response, bool nameValue) {
  const auto rest = nameValue ? BehindKeys(response, {}) : BlockValueText(response);
  return rest ? EFI_SUCCESS : EFI_NOT_FOUND;
}

Bytes ParseConfigValue(std::u16string_view text) {
  return HexStringToBuffer(text);
}

Bytes ParseNameValueConfigValue(std::u16string_view text, size_t width) {
  if (width <= kWidestNumber) return ParseConfigValue(text);
  Bytes value = HexStringPairsToBuffer(text);
  value.resize(std::max(value.size(), width));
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
