// The texts of the board facts, apart from where their values come from. They carry the text
// layout's colour escapes: grey for labels, red for a value out of range, white for values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qx {

inline constexpr std::u16string_view kGreyEscape = u"\x1b[;37;m";
inline constexpr std::u16string_view kWarningEscape = u"\x1b[;42;m";
inline constexpr std::u16string_view kValueEscape = u"\x1b[;45;m";
inline constexpr std::u16string_view kNotAvailable = u"N/A";

// Information and DIMM texts are handed over in pool buffers of this many units, terminator
// included.
inline constexpr size_t kFactTextUnits = 81;

// "1.631 V", red when `warn`.
std::u16string VoltsText(int64_t millivolts, bool warn = false);
std::u16string WarnedText(std::u16string_view text, bool warn);

// "36x", "36.5x", "36.25x", "36.05x", "36.005x".
std::u16string RatioText(uint64_t thousandths);

// `limit` is the stored lower limit in hundreds of RPM less one; 0 turns the warning off.
std::u16string FanText(int64_t rpm, uint8_t limit);

// A long name is broken at its last space within the first line's width.
void BreakProcessorName(char* name);

// A zero-filled pool buffer of kFactTextUnits holding the text, cut when longer; null when the pool
// is exhausted. The caller frees it.
char16_t* NewFactText(std::u16string_view text);

}  // namespace qx
