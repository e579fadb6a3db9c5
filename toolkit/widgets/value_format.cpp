#include "toolkit/widgets/value_format.h"

#include "runtime/format.h"
#include "runtime/text.h"

namespace qx {
namespace {

constexpr std::u16string_view kWhiteSpace = u" \t\n\v\f\r";

uint64_t ParseDecimalText(std::u16string_view text) {
  const size_t start = text.find_first_not_of(kWhiteSpace);
  if (start == text.npos) return 0;
  text.remove_prefix(start);

  const bool negative = text.starts_with(u'-');
  if (negative || text.starts_with(u'+')) text.remove_prefix(1);

  uint64_t magnitude = 0;
  for (const char16_t character : text) {
    if (!IsDigit(character)) break;
    magnitude = magnitude * 10 + (character - u'0');
  }
  return negative ? 0 - magnitude : magnitude;
}

std::u16string FormatDateText(const EFI_TIME& date) {
  return Format(u"%02d/%02d/%04d", date.Month, date.Day, date.Year);
}

}  // namespace

std::optional<std::u16string> FormatValueText(const WidgetValue& value, VALUE_KIND kind,
                                              NumberFormat format) {
  if (!value) return std::nullopt;
  if (IsNumericKind(kind)) return FormatNumberText(value.Number(), kind, format);
  switch (kind) {
    case VALUE_KIND::Text:
    case VALUE_KIND::Choice:
    case VALUE_KIND::Password:
    case VALUE_KIND::ReadOnlyText: return std::u16string(value.Text());
    case VALUE_KIND::Boolean: return value.Number() != 0 ? u"1" : u"0";
    case VALUE_KIND::Date: return FormatDateText(value.Time());
    case VALUE_KIND::Time: return FormatTimeText(value.Time(), true);
    case VALUE_KIND::TimeWithoutSeconds: return FormatTimeText(value.Time(), false);
    default: return std::nullopt;
  }
}

WidgetValue ParseValueText(std::u16string_view text, VALUE_KIND kind, NumberFormat format) {
  if (kind == VALUE_KIND::Text || kind == VALUE_KIND::Choice || kind == VALUE_KIND::Password) {
    return std::u16string(text);
  }
  if (!IsNumericKind(kind)) return {};
  if (format == NumberFormat::SignedDecimal || format == NumberFormat::UnsignedDecimal) {
    return ParseDecimalText(text);
  }
  const auto number = ParseHexText(text);
  return number ? WidgetValue(*number) : WidgetValue();
}

int64_t ReadValueOfWidth(uint64_t number, VALUE_KIND kind) {
  switch (kind) {
    case VALUE_KIND::Unsigned8: return static_cast<uint8_t>(number);
    case VALUE_KIND::Unsigned16: return static_cast<uint16_t>(number);
    case VALUE_KIND::Unsigned32: return static_cast<uint32_t>(number);
    case VALUE_KIND::Signed8: return static_cast<int8_t>(number);
    case VALUE_KIND::Signed16: return static_cast<int16_t>(number);
    case VALUE_KIND::Signed32: return static_cast<int32_t>(number);
    default: return static_cast<int64_t>(number);
  }
}

std::u16string FormatNumberText(uint64_t number, VALUE_KIND kind, NumberFormat format) {
  const int64_t widened = ReadValueOfWidth(number, kind);
  switch (format) {
    case NumberFormat::SignedDecimal: return FormatSignedDecimal(widened);
    case NumberFormat::UnsignedDecimal: return ValueToText(static_cast<uint64_t>(widened));
    case NumberFormat::Hexadecimal: return ValueToText(static_cast<uint64_t>(widened), 16);
  }
  return {};
}

std::u16string FormatSignedDecimal(int64_t number) {
  const auto bits = static_cast<uint64_t>(number);
  return number < 0 ? u"-" + ValueToText(0 - bits) : ValueToText(bits);
}

std::u16string FormatTimeText(const EFI_TIME& time, bool withSeconds) {
  return withSeconds ? Format(u"%02d:%02d:%02d", time.Hour, time.Minute, time.Second)
                     : Format(u"%02d:%02d", time.Hour, time.Minute);
}

uint16_t CountValueDigits(uint64_t number, VALUE_KIND kind, NumberFormat format) {
  if (ReadValueOfWidth(number, kind) == 0) return 0;
  return static_cast<uint16_t>(FormatNumberText(number, kind, format).size());
}

std::optional<uint64_t> ParseHexText(std::u16string_view text) {
  uint64_t number = 0;
  for (const char16_t character : text) {
    const auto digit = HexDigitValue(character);
    if (!digit) return std::nullopt;
    number = number * 16 + *digit;
  }
  return number;
}

}  // namespace qx
