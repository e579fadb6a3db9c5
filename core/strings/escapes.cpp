#include "core/strings/escapes.h"

#include <algorithm>

namespace qx {
namespace {

constexpr std::u16string_view kIntroducer = u"\x1b[";
constexpr std::u16string_view kWrittenIntroducer = u"\\x1b[";
constexpr char16_t kFinal = u'm';
constexpr size_t kLongestSequence = 11;

}  // namespace

std::u16string StripAnsiEscapes(std::u16string_view text) {
  std::u16string plain;
  while (!text.empty()) {
    if (text.starts_with(kIntroducer) || text.starts_with(kWrittenIntroducer)) {
      text.remove_prefix(std::min(text.find(kFinal), text.size() - 1));
    } else {
      plain += text.front();
    }
    text.remove_prefix(1);
  }
  return plain;
}

std::u16string ExtractColorEscape(std::u16string_view text) {
  const size_t start = text.rfind(kIntroducer);
  if (start == text.npos) return {};
  text.remove_prefix(start);
  return std::u16string(text.substr(0, std::min(text.find(kFinal), kLongestSequence - 1))) + kFinal;
}

}  // namespace qx
