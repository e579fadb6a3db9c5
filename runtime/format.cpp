#include "runtime/format.h"

#include <algorithm>

#include "runtime/text.h"

namespace qx {
namespace {

constexpr EFI_STATUS kOemErrorBit = EFI_STATUS{1} << 62;
constexpr EFI_STATUS kPlatformErrorBit = EFI_STATUS{1} << 61;
constexpr int32_t kWidestField = 4096;

constexpr const char* kErrorNames[] = {nullptr,
                                       "LOAD_ERROR",
                                       "INVALID_PARAMETER",
                                       "UNSUPPORTED",
                                       "BAD_BUFFER_SIZE",
                                       "BUFFER_TOO_SMALL",
                                       "NOT_READY",
                                       "DEVICE_ERROR",
                                       "WRITE_PROTECTED",
                                       "OUT_OF_RESOURCES",
                                       "VOLUME_CORRUPTED",
                                       "VOLUME_FULL",
                                       "NO_MEDIA",
                                       "MEDIA_CHANGED",
                                       "NOT_FOUND",
                                       "ACCESS_DENIED",
                                       "NO_RESPONSE",
                                       "NO_MAPPING",
                                       "TIMEOUT",
                                       "NOT_STARTED",
                                       "ALREADY_STARTED",
                                       "ABORTED",
                                       "ICMP_ERROR",
                                       "TFTP_ERROR",
                                       "PROTOCOL_ERROR",
                                       "INCOMPATIBLE_VERSION",
                                       "SECURITY_VIOLATION",
                                       "CRC_ERROR",
                                       "END_OF_MEDIA",
                                       "UNDEFINED_29",
                                       "UNDEFINED_30"};
constexpr const char* kWarningNames[] = {"SUCCESS", "WARN_UNKNOWN_GLYPH", "WARN_DELETE_FAILURE",
                                         "WARN_WRITE_FAILURE", "WARN_BUFFER_TOO_SMALL"};
constexpr const char* kPlatformErrorNames[] = {"INTERRUPT_PENDING", "REQUEST_UNLOAD_IMAGE",
                                               "NOT_AVAILABLE_YET"};
constexpr const char* kOemErrorNames[] = {nullptr, "DBE_EOF", "DBE_BOF"};

std::u16string StatusText(EFI_STATUS status) {
  std::span<const char* const> names = kWarningNames;
  EFI_STATUS code = status;
  if (EFI_ERROR(status)) {
    code &= kPlatformErrorBit - 1;
    names = kErrorNames;
    if (status & kOemErrorBit) names = kOemErrorNames;
    if (status & kPlatformErrorBit) names = kPlatformErrorNames;
  }
  if (code < names.size() && names[code]) return Format(u"EFI_%a", names[code]);
  return Format(u"Status Code(%X)", status);
}

std::u16string GuidText(const EFI_GUID& guid) {
  const uint8_t* tail = guid.Data4;
  return Format(u"%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", guid.Data1, guid.Data2,
                guid.Data3, tail[0], tail[1], tail[2], tail[3], tail[4], tail[5], tail[6], tail[7]);
}

std::u16string SignedText(int64_t value) {
  const auto magnitude = static_cast<uint64_t>(value);
  return value < 0 ? u'-' + ValueToText(0 - magnitude) : ValueToText(magnitude);
}

class Formatter {
 public:
  Formatter(std::u16string_view format, std::span<const FormatArgument> arguments)
      : format_(format), arguments_(arguments) {}

  std::u16string Run() {
    std::u16string text;
    while (!format_.empty()) {
      if (Accept(u'%')) {
        text += Directive();
      } else {
        text += Take();
      }
    }
    return text;
  }

 private:
  char16_t Take() {
    const char16_t next = format_.front();
    format_.remove_prefix(1);
    return next;
  }

  bool Accept(char16_t wanted) { return format_.starts_with(wanted) && Take(); }

  FormatArgument NextArgument() {
    return used_ < arguments_.size() ? arguments_[used_++] : FormatArgument(0);
  }

  size_t Width() {
    int32_t width = 0;
    if (Accept(u'*')) {
      width = static_cast<int32_t>(NextArgument().Number());
    } else {
      std::u16string digits;
      while (!format_.empty() && IsDigit(format_.front())) digits += Take();
      width = TextToInt(digits);
    }
    return std::clamp(width, 0, kWidestField);
  }

  std::u16string Directive() {
    const char16_t padding = Accept(u'0') ? u'0' : u' ';
    const size_t width = Width();
    bool isLong = false;
    while (Accept(u'l')) isLong = true;
    if (format_.empty()) return {};

    std::u16string field = Convert(Take(), isLong);
    const size_t behindSign = padding == u'0' && field.starts_with(u'-') ? 1 : 0;
    if (field.size() < width) field.insert(behindSign, width - field.size(), padding);
    return field;
  }

  uint64_t NextUnsigned(bool isLong) {
    const uint64_t number = NextArgument().Number();
    return isLong ? number : static_cast<uint32_t>(number);
  }

  int64_t NextSigned(bool isLong) {
    const uint64_t number = NextArgument().Number();
    return isLong ? static_cast<int64_t>(number) : static_cast<int32_t>(number);
  }

  std::u16string Convert(char16_t conversion, bool isLong) {
    switch (conversion) {
      case u's':
      case u'S':
      case u'a': return NextArgument().Text();
      case u'c': return {static_cast<char16_t>(NextArgument().Number())};
      case u'd':
      case u'i': return SignedText(NextSigned(isLong));
      case u'u': return ValueToText(NextUnsigned(isLong));
      case u'x': return ToLower(ValueToText(NextUnsigned(isLong), 16));
      case u'X': return ValueToText(NextUnsigned(isLong), 16);
      case u'p': return ValueToText(NextArgument().Number(), 16);
      case u'g': return ToLower(GuidText(NextArgument().Guid()));
      case u'G': return GuidText(NextArgument().Guid());
      case u'r': return StatusText(NextArgument().Number());
      default: return {conversion};
    }
  }

  std::u16string_view format_;
  std::span<const FormatArgument> arguments_;
  size_t used_ = 0;
};

}  // namespace

std::u16string FormatArgument::Text() const {
  return narrow_.empty() ? std::u16string(wide_) : AsciiToUnicode(narrow_);
}

std::u16string VSPrintWide(std::u16string_view format, std::span<const FormatArgument> arguments) {
  return Formatter(format, arguments).Run();
}

std::string FormatAsciiList(std::string_view format, std::span<const FormatArgument> arguments) {
  return UnicodeToAscii(VSPrintWide(AsciiToUnicode(format), arguments));
}

}  // namespace qx
