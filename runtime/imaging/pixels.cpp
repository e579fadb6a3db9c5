/*
 * Scales a picture by blending, for each destination pixel, the four source pixels around its
 * position, first along two rows and then between them, in 8.8 fixed point.
 */
#include "runtime/imaging/pixels.h"

#include <algorithm>

namespace qx {
namespace {

constexpr uint32_t kOne = 256;  // In 8.8 fixed point.

// The two neighbours that a position lies between, and how far it is towards the second.
struct Sample {
  size_t near;
  size_t far;
  uint32_t fraction;
};

Sample SampleAt(uint64_t position, uint32_t extent) {
  const size_t near = position / kOne;
  // Scaling 2 pixels to 4 gives a step of 128, so x = 3 is at 384: near 1, fraction 128. `far` is
  // held at 1, the last pixel.
  return {near, std::min<size_t>(near + 1, extent - 1), static_cast<uint32_t>(position % kOne)};
}

uint32_t Mix(uint32_t near, uint32_t far, uint32_t fraction) {
  return near * (kOne - fraction) + far * fraction;
}

}  // namespace

void ScaleBitmapBilinear(PixelView source, PixelView destination) {
  // An empty side would make the steps divide by zero or `extent - 1` wrap.
  if (source.size.Area() == 0 || destination.size.Area() == 0) return;
  const uint64_t stepX = uint64_t{source.size.width} * kOne / destination.size.width;
  const uint64_t stepY = uint64_t{source.size.height} * kOne / destination.size.height;

  for (uint32_t y = 0; y < destination.size.height; ++y) {
    const Sample row = SampleAt(y * stepY, source.size.height);
    const auto upper = source.Row(row.near);
    const auto lower = source.Row(row.far);
    const auto out = destination.Row(y);
    for (uint32_t x = 0; x < destination.size.width; ++x) {
      const Sample column = SampleAt(x * stepX, source.size.width);
      for (const auto channel : {&Pixel::Blue, &Pixel::Green, &Pixel::Red}) {
        const auto across = [&](std::span<const Pixel> line) {
          return Mix(line[column.near].*channel, line[column.far].*channel, column.fraction);
        };
        // Each blend multiplies by 256; even 255 * 65536 fits in 32 bits.
        out[x].*channel = Mix(across(upper), across(lower), row.fraction) / (kOne * kOne);
      }
    }
  }
}

}  // namespace qx
