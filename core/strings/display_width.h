// How much of the text screen a string takes, by the glyphs of the firmware's font.
#pragma once

#include <string_view>

#include "uefi/hii_font.h"

namespace qx {

// The number of cells, times EFI_GLYPH_HEIGHT.
size_t GetStringDisplayWidth(std::u16string_view text);

void FreeGlyphWidthTable();

}  // namespace qx
