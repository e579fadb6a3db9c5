#include "core/strings/display_width.h"

#include <optional>

#include "core/strings/hii_protocols.h"
#include "runtime/pool.h"

namespace qx {
namespace {

constexpr size_t kCodeUnits = 0x10000;

// GLYPH_WIDTH_TABLE: pixels for each code unit, 0 while unknown.
Buffer gGlyphWidths;

std::optional<uint8_t> GlyphWidth(char16_t character) {
  uint8_t& width = gGlyphWidths.data()[character];
  if (width != 0) return width;

  EFI_IMAGE_OUTPUT* image = nullptr;
  const EFI_STATUS status = gHiiFont->GetGlyph(gHiiFont, character, nullptr, &image, nullptr);
  const PoolPtr<EFI_IMAGE_OUTPUT> glyph(image);
  const PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> pixels(glyph ? glyph->Image.Bitmap : nullptr);
  if (EFI_ERROR(status)) return std::nullopt;
  if (glyph && status != EFI_WARN_UNKNOWN_GLYPH) return width = static_cast<uint8_t>(glyph->Width);
  return character == u' ' ? std::nullopt : GlyphWidth(u' ');
}

}  // namespace

size_t GetStringDisplayWidth(std::u16string_view text) {
  if (!gGlyphWidths) gGlyphWidths = Buffer::Allocate(kCodeUnits);
  if (!gGlyphWidths || (!gHiiFont && EFI_ERROR(LocateHiiProtocols()))) return 0;
  size_t pixels = 0;
  for (const char16_t character : text) {
    const auto width = GlyphWidth(character);
    if (!width) break;
    pixels += *width;
  }
  return pixels / EFI_GLYPH_WIDTH * EFI_GLYPH_HEIGHT;
}

void FreeGlyphWidthTable() {
  gGlyphWidths = {};
}

}  // namespace qx
