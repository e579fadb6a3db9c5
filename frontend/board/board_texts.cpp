/*
 * Formats readings as display text and puts colour escapes before those that need a warning.
 * `NewFactText` then moves a finished text into a pool buffer of fixed size.
 */
#include "frontend/board/board_texts.h"

#include <algorithm>
#include <cstring>

#include "runtime/format.h"
#include "runtime/pool.h"

namespace qx {
namespace {

constexpr int64_t kMilli = 1000;
constexpr uint64_t kHundredths = 100;
constexpr uint64_t kTenths = 10;
constexpr int64_t kRpmPerLimitStep = 100;
constexpr size_t kFirstLineLength = 37;

}  // namespace

std::u16string WarnedText(std::u16string_view text, bool warn) {
  std::u16string result;
  if (warn) result = kWarningEscape;
  result += text;
  return result;
}

std::u16string VoltsText(int64_t millivolts, bool warn) {
  return WarnedText(Format(u"%d.%03d V", millivolts / kMilli, millivolts % kMilli), warn);
}

std::u16string RatioText(uint64_t thousandths) {
  const uint64_t whole = thousandths / kMilli;
  const uint64_t fraction = thousandths % kMilli;
  if (fraction == 0) return Format(u"%dx", whole);
  // The fraction keeps its leading zeros, so that 36.05 and 36.005 stay apart.
  if (fraction % kHundredths == 0) return Format(u"%d.%dx", whole, fraction / kHundredths);
  // Dividing by ten drops the final zero: 36050 leaves a fraction of 50 and gives "36.05x".
  if (fraction % kTenths == 0) return Format(u"%d.%02dx", whole, fraction / kTenths);
  return Format(u"%d.%03dx", whole, fraction);
}

std::u16string FanText(int64_t rpm, uint8_t limit) {
  // Tested before the limit, so a fan reading 0 is greyed out and not warned.
  if (rpm == 0) return std::u16string(kGreyEscape) + std::u16string(kNotAvailable);
  // A stored limit of 5 means 600 RPM, and exactly 600 is already warned.
  const int64_t lowest = (int64_t{limit} + 1) * kRpmPerLimitStep;
  return WarnedText(Format(u"%d RPM", rpm), limit != 0 && rpm <= lowest);
}

void BreakProcessorName(char* name) {
  if (std::strlen(name) <= kFirstLineLength) return;
  // The search starts at index 37, since a space there still leaves 37 characters on the first
  // line. A name without a space stays whole.
  for (size_t index = kFirstLineLength + 1; index-- > 0;) {
    if (name[index] == ' ') {
      name[index] = '\n';
      return;
    }
  }
}

char16_t* NewFactText(std::u16string_view text) {
  auto* buffer = static_cast<char16_t*>(EngineAllocateZeroPool(kFactTextUnits * sizeof(char16_t)));
  if (!buffer) return nullptr;
  // The last unit stays zero as the terminator.
  const size_t length = std::min(text.size(), kFactTextUnits - 1);
  std::copy_n(text.data(), length, buffer);
  return buffer;
}

}  // namespace qx
