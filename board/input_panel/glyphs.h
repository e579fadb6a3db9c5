// The key labels' letters: a small pixel font of capitals, digits and a few signs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace qx {

inline constexpr int kGlyphColumns = 5;
inline constexpr int kGlyphRows = 7;

// One row a byte, the top one first; bit 4 is the leftmost column.
using GlyphRows = std::array<uint8_t, kGlyphRows>;

// Nothing for a character that the font lacks.
std::optional<GlyphRows> FindGlyph(char16_t character);

}  // namespace qx
