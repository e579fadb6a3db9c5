// Uncompressed BMP files: reading 1, 4, 8, 24 and 32 bits a pixel, and writing 24.
#pragma once

#include <optional>

#include "runtime/bytes.h"
#include "runtime/imaging/pixels.h"

namespace qx {

inline constexpr size_t kBmpHeaderSize = 54;

// Refers to the file that it was parsed from.
struct BmpImage {
  PixelSize size;
  uint16_t bitsPerPixel = 0;
  ByteView colourTable;
  ByteView rows;
};

bool HasBmpSignature(ByteView file);

// The file size that a header claims.
uint32_t DeclaredBmpSize(ByteView header);

// Refuses a file that does not hold all of its rows.
std::optional<BmpImage> ParseBmp(ByteView file);

// `out` has the image's size. False when a pixel names a colour outside the file.
bool DecodeBmp(const BmpImage& image, PixelView out);

// `file` holds at least EncodedBmpSize bytes, all zero.
size_t EncodedBmpSize(PixelSize size);
void EncodeBmp(PixelView picture, ByteSpan file);

}  // namespace qx
