#include "runtime/text.h"
#include "toolkit/text/text_layout.h"

namespace qx {
namespace {

constexpr std::u16string_view kIntroducers[] = {u"\x1B[", u"\\x1b["};

// With the closing "m". A longer escape is taken out of the text but changes nothing.
constexpr size_t kMaxParameterLength = 8;

constexpr int kFirstColorCode = 30;
constexpr Color kColors[] = {0xFF000000, 0xFFFF0037, 0xFF178918, 0xFFFFF100, 0xFF5BEBE5, 0xFFF421CC,
                             0xFF08E0E0, 0xFF9E9E9E, 0xFF101010, 0xFF1010FF, 0xFF10FF10, 0xFF10FFFF,
                             0xFFFF1010, 0xFFFF10F0, 0xFFFFFF10, 0xFFFFFFFF};

// Takes an escape off the front of `text` and gives what follows its introducer.
std::optional<std::u16string_view> TakeEscape(std::u16string_view& text) {
  for (const std::u16string_view introducer : kIntroducers) {
    if (text.front() != introducer.front() || !text.starts_with(introducer)) continue;
    const size_t last = text.find_first_not_of(u"0123456789;", introducer.size());
    if (last == text.npos || text[last] != u'm') break;
    const auto parameters = text.substr(introducer.size(), last + 1 - introducer.size());
    text.remove_prefix(last + 1);
    return parameters;
  }
  return std::nullopt;
}

std::optional<Color> ColorOf(std::u16string_view parameters) {
  const auto fields = Split(parameters, u';');
  if (parameters.size() > kMaxParameterLength || fields.size() < 3) return std::nullopt;
  const size_t index = TextToInt(fields[1]) - kFirstColorCode;
  return kColors[index < std::size(kColors) ? index : 0];
}

}  // namespace

ColoredText ParseColorEscapes(std::u16string_view raw) {
  ColoredText shown;
  shown.text.reserve(raw.size());
  while (!raw.empty()) {
    if (const auto parameters = TakeEscape(raw)) {
      if (const auto color = ColorOf(*parameters))
        shown.changes.push_back({shown.text.size(), *color});
    } else {
      shown.text += raw.front();
      raw.remove_prefix(1);
    }
  }
  return shown;
}

}  // namespace qx
