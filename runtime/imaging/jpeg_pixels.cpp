/*
 * Turns dequantised coefficients into samples and samples into packed RGB, using integers only.
 * Both steps multiply by factors scaled by 2^14 and shift the product back, which rounds down.
 * Neither keeps state between calls.
 */
#include "runtime/imaging/jpeg_pixels.h"

#include <algorithm>

#include "runtime/imaging/jpeg_format.h"

namespace qx {
namespace {

constexpr int kFractionBits = 14;

// Damaged data can overflow the product, which then wraps.
int32_t Scale(int32_t value, uint32_t factor) {
  // Multiplying as unsigned keeps an overflow defined. Scale(100, 11585) is 1158500 >> 14 = 70,
  // about 100 / sqrt(2).
  return static_cast<int32_t>(static_cast<uint32_t>(value) * factor) >> kFractionBits;
}

}  // namespace

void JpegInverseDct8(std::span<int16_t> values, size_t stride) {
  constexpr uint32_t kHalfRootTwo = 11585;
  constexpr uint32_t kSecant8[] = {8867, 21407};                // 1 / (2 cos(k pi / 8)), k odd.
  constexpr uint32_t kSecant16[] = {8352, 9852, 14745, 41990};  // 1 / (2 cos(k pi / 16)), k odd.
  const auto x = [=](size_t i) -> int16_t& { return values[i * stride]; };

  // All eight inputs are read before the first output is written, which is what lets the transform
  // work in place. A lone 80 gives 56 here and 28 in each output; the second pass turns 28 into 9.
  const int32_t dc = Scale(x(0), kHalfRootTwo);
  const int32_t middle = Scale(x(4), kHalfRootTwo);
  const int32_t evenSum = Scale(x(2) + x(6), kHalfRootTwo);
  const int32_t evenOuter = Scale(x(2) + evenSum, kSecant8[0]);
  const int32_t evenInner = Scale(x(2) - evenSum, kSecant8[1]);
  const int32_t even[] = {dc + middle + evenOuter, dc - middle + evenInner, dc - middle - evenInner,
                          dc + middle - evenOuter};

  // The odd half reuses the even half's four-point structure on sums of neighbouring odd inputs.
  const int32_t oddMiddle = Scale(x(3) + x(5), kHalfRootTwo);
  const int32_t oddSum = Scale(x(1) + x(3) + x(5) + x(7), kHalfRootTwo);
  const int32_t oddOuter = Scale(x(1) + x(3) + oddSum, kSecant8[0]);
  const int32_t oddInner = Scale(x(1) + x(3) - oddSum, kSecant8[1]);
  const int32_t odd[] = {x(1) + oddMiddle + oddOuter, x(1) - oddMiddle + oddInner,
                         x(1) - oddMiddle - oddInner, x(1) + oddMiddle - oddOuter};

  for (size_t i = 0; i < jpeg::kBlockSide / 2; ++i) {
    const int32_t weighted = Scale(odd[i], kSecant16[i]);
    x(i) = static_cast<int16_t>((even[i] + weighted) >> 1);
    x(jpeg::kBlockSide - 1 - i) = static_cast<int16_t>((even[i] - weighted) >> 1);
  }
}

uint32_t JpegYCbCrToRgb(int y, int cb, int cr) {
  constexpr int kRedFromCr = 23400;
  constexpr int kGreenFromCb = 5638;
  constexpr int kGreenFromCr = 11700;
  constexpr int kBlueFromCb = 28190;
  constexpr int kRedShift = 16;
  constexpr int kGreenShift = 8;
  const auto channel = [y](int offset) -> uint32_t {
    // Without the clamp a channel would spill into its neighbour's bits. For y 100, cb 0 and cr
    // 50, the offsets 71, -36 and 0 give 171, 64 and 100.
    return std::clamp(y + (offset >> kFractionBits), 0, int{UINT8_MAX});
  };
  return channel(kRedFromCr * cr) << kRedShift |
         channel(-kGreenFromCb * cb - kGreenFromCr * cr) << kGreenShift |
         channel(kBlueFromCb * cb + (kGreenFromCb * cb >> 3));
}

}  // namespace qx
