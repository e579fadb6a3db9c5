// Turns a widget's value into the text that shows it, and edited text back into a value.
#pragma once

#include "toolkit/widgets/widget_value.h"

namespace qx {

// Nothing for a missing value and for a kind without a text form. A date reads month/day/year.
std::optional<std::u16string> FormatValueText(const WidgetValue& value, VALUE_KIND kind,
                                              NumberFormat format = NumberFormat::SignedDecimal);

// Numbers and editable texts; every other kind, and bad hexadecimal text, gives no value. Decimal
// text is read up to its first other character, and numbers wrap at 64 bits.
WidgetValue ParseValueText(std::u16string_view text, VALUE_KIND kind, NumberFormat format);

// The low bytes of `number` that a numeric kind holds, zero- or sign-extended.
int64_t ReadValueOfWidth(uint64_t number, VALUE_KIND kind);

std::u16string FormatNumberText(uint64_t number, VALUE_KIND kind, NumberFormat format);
std::u16string FormatSignedDecimal(int64_t number);
std::u16string FormatTimeText(const EFI_TIME& time, bool withSeconds);

// The characters that the number takes, its sign included. Zero takes none.
uint16_t CountValueDigits(uint64_t number, VALUE_KIND kind, NumberFormat format);

// Nothing when any character is not a hexadecimal digit. An empty text is zero.
std::optional<uint64_t> ParseHexText(std::u16string_view text);

}  // namespace qx
