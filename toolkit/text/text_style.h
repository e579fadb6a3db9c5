// Measuring, breaking and drawing runs of UTF-16 text. A glyph that the typeface lacks comes from
// the font host's fallback chain.
#pragma once

#include <string_view>

#include "toolkit/elements/view_element.h"

namespace qx {

class CFamilyTypeface;

struct TextStyle {
  int size = 18;  // Pixels to the em.
  Color color = kBlack;
  CFamilyTypeface* typeface = nullptr;  // Null is the main face.
  int blurRadius = 0;
  BlurStyle blurStyle = BlurStyle::Normal;
};

// Distances from the baseline; neither is negative.
struct FontMetrics {
  int ascent = 0;
  int descent = 0;
};

// Control characters count as white space, and are as wide as a space, except a tab, which
// reaches to the next tab stop: the stops stand six ems apart from the start of the text.
constexpr bool IsWhiteSpace(char16_t unit) {
  return unit <= u' ';
}

// The second unit of a character beyond the first 65,536, which cannot stand alone.
constexpr bool IsLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

FontMetrics GetFontMetrics(const TextStyle& style);

int TextMeasureWidth(std::u16string_view text, const TextStyle& style);

// The units up to and including the glyph that reaches the width.
size_t TextCountFittingChars(std::u16string_view text, const TextStyle& style, int width);

// The length of the first line, which is never 0 unless the text is empty.
size_t TextFindLineBreak(std::u16string_view text, const TextStyle& style, int width);

// Draws one line, without colour escapes, from a point on its baseline. Returns its width.
int DrawText(CSurface& surface, std::u16string_view text, Point origin, const TextStyle& style);

}  // namespace qx
