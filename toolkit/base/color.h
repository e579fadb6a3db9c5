// Colours, and the pixels of bitmaps.
#pragma once

#include <cstdint>

namespace qx {

// 0xAARRGGBB, not premultiplied.
using Color = uint32_t;

// 0xAARRGGBB, premultiplied. In memory that is the byte order of a Blt pixel.
using Pixel32 = uint32_t;

inline constexpr Color kTransparent = 0;
inline constexpr Color kBlack = 0xFF000000;
inline constexpr Color kWhite = 0xFFFFFFFF;
inline constexpr uint8_t kOpaque = 0xFF;

constexpr uint8_t AlphaOf(Color color) {
  return color >> 24;
}

constexpr Color WithAlpha(Color color, uint8_t alpha) {
  return (color & 0x00FFFFFF) | Color{alpha} << 24;
}

// All four channels times alpha / 255, rounded, in one multiplication.
constexpr Pixel32 ScalePixel(Pixel32 pixel, unsigned alpha) {
  constexpr uint64_t kChannels = 0x00FF00FF00FF00FF;
  uint64_t wide = ((pixel | uint64_t{pixel} << 24) & kChannels) * alpha + 0x0080008000800080;
  wide = (wide + (wide >> 8 & kChannels)) >> 8 & kChannels;
  return static_cast<Pixel32>(wide | wide >> 24);
}

constexpr Pixel32 Premultiply(Color color) {
  return ScalePixel(WithAlpha(color, kOpaque), AlphaOf(color));
}

constexpr Pixel32 BlendOver(Pixel32 source, Pixel32 destination) {
  return source + ScalePixel(destination, kOpaque - AlphaOf(source));
}

}  // namespace qx
