#include "core/console/text_drawing.h"

#include <algorithm>

#include "core/console/text_layout.h"
#include "core/console/text_screen.h"
#include "uefi/hii_font.h"

namespace qx {
namespace {

constexpr uint8_t kShadowAttribute = EFI_TEXT_ATTR(EFI_BLACK, EFI_BLACK);
constexpr size_t kShadowColumns = 2;
constexpr size_t kShadowRows = 1;

std::u16string BoxEdge(char16_t leftCorner, size_t width, char16_t rightCorner) {
  return leftCorner + std::u16string(width > 2 ? width - 2 : 0, u'─') + rightCorner;
}

}  // namespace

void DrawStringAt(size_t column, size_t row, std::u16string_view text, uint8_t attribute) {
  const size_t width = WidthInCells(text);
  size_t cell = CellIndex(column, row);
  if (row >= gTextRows || width == 0 || cell >= kScreenCells) return;

  auto& [attributes, characters] = *gDrawingBuffer;
  if (attribute != kKeepAttribute) {
    std::fill_n(attributes.begin() + cell, std::min(width, kScreenCells - cell), attribute);
  }

  uint8_t current = attribute;
  while (!text.empty() && cell < kScreenCells) {
    if (const auto escape = ParseColorEscape(text)) {
      current = escape->ApplyTo(attribute);
      text.remove_prefix(escape->length);
      continue;
    }
    const char16_t character = text.front();
    text.remove_prefix(1);
    if (character == NARROW_CHAR || character == WIDE_CHAR) continue;
    characters[cell] = character;
    if (current != kKeepAttribute) attributes[cell] = current;
    cell += IsWideGlyph(character) ? 2 : 1;
  }
}

void DrawAlignedString(size_t left, size_t right, size_t row, TextAlignment alignment,
                       std::u16string_view text, uint8_t attribute) {
  const size_t room = right > left ? right - left : 0;
  const size_t spare = room - std::min(room, WidthInCells(text));
  size_t column = left;
  if (alignment == TextAlignment::Right) column += spare;
  if (alignment == TextAlignment::Centre) {
    column += spare / 2;
    if (column == left) text = text.substr(0, room);
  }
  DrawStringAt(column, row, text, attribute);
}

void DrawWrappedText(TextRect rect, std::u16string_view text, uint8_t attribute) {
  const auto lines = WrapTextLines(text, rect.width);
  for (size_t i = 0; i < std::min(lines.size(), rect.height); ++i) {
    DrawStringAt(rect.left, rect.top + i, lines[i], attribute);
  }
}

void DrawBox(TextRect rect) {
  if (rect.width == 0 || rect.height == 0) return;
  const size_t bottom = rect.top + rect.height - 1;
  DrawStringAt(rect.left, rect.top, BoxEdge(u'┌', rect.width, u'┐'), kKeepAttribute);
  DrawStringAt(rect.left, bottom, BoxEdge(u'└', rect.width, u'┘'), kKeepAttribute);
  for (size_t row = rect.top + 1; row < bottom; ++row) {
    DrawStringAt(rect.left, row, u"│", kKeepAttribute);
    DrawStringAt(rect.left + rect.width - 1, row, u"│", kKeepAttribute);
  }
}

void DrawWindowFrame(TextRect rect, uint8_t attribute, FrameStyle style) {
  if (style.shadow) {
    FillTextRegion({rect.left + kShadowColumns, rect.top + kShadowRows, rect.width, rect.height},
                   kShadowAttribute);
  }
  FillTextRegion(rect, attribute);
  if (style.outline) DrawBox(rect);
}

void FillTextRegion(TextRect rect, uint8_t attribute) {
  if (rect.left >= gTextColumns) return;
  const size_t width = std::min(rect.width, gTextColumns - rect.left - 1);
  const size_t bottom = std::min(rect.top + rect.height, gTextRows - 1);
  auto& [attributes, characters] = *gDrawingBuffer;
  for (size_t row = rect.top; row < bottom; ++row) {
    const size_t cell = CellIndex(rect.left, row);
    std::fill_n(attributes.begin() + cell, width, attribute);
    std::fill_n(characters.begin() + cell, width, u' ');
    // Half a wide glyph must not survive beside the region.
    if (rect.left != 0 && IsWideGlyph(gScreenCopy->characters[cell - 1])) {
      characters[cell - 1] = u' ';
    }
  }
}

}  // namespace qx
