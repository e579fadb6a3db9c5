// The markup that option texts may carry: a colour header, read by the list box and the drop-down,
// and the marker of a hidden third option, read by the drop-down. Option texts come from other
// drivers and from boot option names, so a text too short for its header is plain text, and a
// length is cut to the characters that are there.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "toolkit/base/color.h"

namespace qx {

// "[:C" at 0, two hexadecimal digits n at 4, colour A at 7 and colour B at 16 (eight digits each),
// and the n characters shown from 25.
struct ROW_MARKUP {
  std::u16string_view shown;
  Color text;
  Color background;
};
std::optional<ROW_MARKUP> ParseRowMarkup(std::u16string_view text);
// The text with that header; a text longer than the header can count is cut.
std::u16string MakeRowMarkup(std::u16string_view shown, Color text, Color background);

// "[:" at 0 and "]" at 12.
bool HasOptionMarkup(std::u16string_view text);

// The marker of a three-option list: "N" at 2 asks for the normal display; otherwise the n
// characters from 13 are shown alone, in red for "R" at 7 and else in white.
struct OPTION_MARKUP {
  bool fixed;
  std::u16string_view text;
  Color color;
};
std::optional<OPTION_MARKUP> ParseOptionMarkup(std::u16string_view text);

}  // namespace qx
