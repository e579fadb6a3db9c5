// HII Font protocol.
#pragma once

#include "uefi/graphics_output.h"
#include "uefi/hii.h"

inline constexpr uint16_t EFI_GLYPH_WIDTH = 8;
inline constexpr uint16_t EFI_GLYPH_HEIGHT = 19;

// Within a text, these switch between single-cell and double-cell glyphs.
inline constexpr char16_t NARROW_CHAR = 0xFFF0;
inline constexpr char16_t WIDE_CHAR = 0xFFF1;

inline constexpr uint32_t EFI_HII_OUT_FLAG_CLIP = 0x01;
inline constexpr uint32_t EFI_HII_OUT_FLAG_WRAP = 0x02;
inline constexpr uint32_t EFI_HII_OUT_FLAG_TRANSPARENT = 0x10;
inline constexpr uint32_t EFI_HII_IGNORE_IF_NO_GLYPH = 0x20;
inline constexpr uint32_t EFI_HII_IGNORE_LINE_BREAK = 0x40;
inline constexpr uint32_t EFI_HII_DIRECT_TO_SCREEN = 0x80;

// The system font in its own size and style, whatever the font information says.
inline constexpr uint32_t EFI_FONT_INFO_SYSTEM_DEFAULTS = 0x07;

struct EFI_FONT_INFO {
  uint32_t FontStyle;
  uint16_t FontSize;
  char16_t FontName[1];
};

struct EFI_FONT_DISPLAY_INFO {
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL ForegroundColor;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL BackgroundColor;
  uint32_t FontInfoMask;
  EFI_FONT_INFO FontInfo;
};

struct EFI_IMAGE_OUTPUT {
  uint16_t Width;
  uint16_t Height;
  union {
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Bitmap;
    EFI_GRAPHICS_OUTPUT_PROTOCOL* Screen;
  } Image;
};

struct EFI_HII_FONT_PROTOCOL {
  static constexpr EFI_GUID kGuid = "E9CA4775-8657-47FC-97E7-7ED65A084324"_guid;
  using Self = const EFI_HII_FONT_PROTOCOL;

  EFI_STATUS(EFIAPI* StringToImage)
  (Self* self, uint32_t flags, const char16_t* text, const EFI_FONT_DISPLAY_INFO* info,
   EFI_IMAGE_OUTPUT** image, size_t x, size_t y, void** rows, size_t* rowCount, size_t* columns);
  void* StringIdToImage;
  EFI_STATUS(EFIAPI* GetGlyph)
  (Self* self, char16_t character, const EFI_FONT_DISPLAY_INFO* info, EFI_IMAGE_OUTPUT** image,
   size_t* baseline);
  void* GetFontInfo;
};
