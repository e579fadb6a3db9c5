// The last steps of JPEG decoding, shared by both JPEG decoders: the inverse transform of a block
// and the colour conversion, both in 14-bit fixed point.
#pragma once

#include <cstdint>
#include <span>

namespace qx {

// Transforms eight values `stride` apart in place, halving each result: run over the eight rows
// of a block (stride 1) and then its eight columns (stride 8), it turns dequantised coefficients
// in row-major order into samples centred on zero.
void JpegInverseDct8(std::span<int16_t> values, size_t stride);

// `y` is the level-shifted luma, 0 to 255 for sound data; the chroma values are centred on zero.
// Gives red in bits 16 to 23, green in bits 8 to 15 and blue in bits 0 to 7, each kept in 0 to
// 255.
uint32_t JpegYCbCrToRgb(int y, int cb, int cr);

}  // namespace qx
