// The text of HII configuration strings, in which other drivers' varstores travel. Nothing here
// calls the firmware; config_access.h does.
#pragma once

#include <string>
#include <string_view>

#include "runtime/bytes.h"
#include "runtime/result.h"

namespace qx {

inline constexpr std::u16string_view kConfigPathKey = u"&PATH=";
inline constexpr std::u16string_view kConfigOffsetKey = u"&OFFSET=";
inline constexpr std::u16string_view kConfigWidthKey = u"&WIDTH=";
inline constexpr std::u16string_view kConfigValueKey = u"&VALUE=";

// "GUID=...&NAME=...&PATH=..."
std::u16string BuildConfigHeader(const EFI_GUID& guid, std::u16string_view name,
                                 ByteView devicePath);

void AppendConfigOffsetWidth(std::u16string& text, size_t offset, size_t width);

// "&VALUE=" and the bytes, the last one first.
void AppendConfigValue(std::u16string& text, ByteView value);

// "&name=value&". Up to eight bytes are a number; more are a UTF-16 text.
void AppendConfigNameValue(std::u16string& text, std::u16string_view name, ByteView value);

// EFI_NOT_FOUND unless the response has the keys of its kind of varstore, in their order.
EFI_STATUS ValidateConfigResponse(std::u16string_view response, bool nameValue);

// The hexadecimal number at the start of the text, little-endian, in as many bytes as its digits
// need. Empty when there are none.
Bytes ParseConfigValue(std::u16string_view text);

// As above for a width of up to eight bytes; otherwise a UTF-16 text, filled up to the width.
Bytes ParseNameValueConfigValue(std::u16string_view text, size_t width);

// The value in a driver's answer, cut or filled with zeros to exactly `width` bytes. EFI_NOT_FOUND
// for an answer that is malformed or holds no value.
Result<Bytes> ParseBlockResponse(std::u16string_view response, size_t width);
Result<Bytes> ParseNameValueResponse(std::u16string_view response, std::u16string_view name,
                                     size_t width);

}  // namespace qx
