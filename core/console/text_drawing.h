// Drawing into the text screen's buffer. Nothing here marks rows or flushes.
#pragma once

#include <string_view>

#include "uefi/base.h"

namespace qx {

// Text drawn with this leaves its cells in the attributes that they have.
inline constexpr uint8_t kKeepAttribute = 0;

enum class TextAlignment : uint8_t { Centre = 0, Left = 1, Right = 2 };

struct TextRect {
  size_t left = 0;
  size_t top = 0;
  size_t width = 0;
  size_t height = 0;
};

struct FrameStyle {
  bool outline = false;
  bool shadow = false;
};

// Obeys colour sequences, and runs on into the next row.
void DrawStringAt(size_t column, size_t row, std::u16string_view text, uint8_t attribute);

// `right` is the first column behind the room.
void DrawAlignedString(size_t left, size_t right, size_t row, TextAlignment alignment,
                       std::u16string_view text, uint8_t attribute);

// As many of the wrapped lines as the rectangle is high.
void DrawWrappedText(TextRect rect, std::u16string_view text, uint8_t attribute);

void DrawBox(TextRect rect);
void DrawWindowFrame(TextRect rect, uint8_t attribute, FrameStyle style);

// Never reaches the screen's last row or last column.
void FillTextRegion(TextRect rect, uint8_t attribute);

}  // namespace qx
