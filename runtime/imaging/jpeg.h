// A small baseline JPEG decoder: Huffman coding, 8-bit tables, and three components in one scan,
// sampled 4:4:4 or 4:2:0. The logo and the toolkit find the segments each in their own way.
#pragma once

#include <array>
#include <optional>

#include "runtime/bytes.h"
#include "runtime/imaging/pixels.h"

namespace qx {

enum class JpegSampling : uint8_t { Unsupported, FullChroma, QuarterChroma };

struct JpegHuffmanDefinition {
  ByteView counts;  // Of the codes of each length from 1 to 16.
  ByteView symbols;
};

struct JpegComponentTables {
  ByteView quantisation;
  JpegHuffmanDefinition dc;
  JpegHuffmanDefinition ac;
};

// Refers to the file that it was parsed from.
struct JpegImage {
  PixelSize size;
  uint8_t componentCount = 0;
  JpegSampling sampling = JpegSampling::Unsupported;
  uint16_t restartInterval = 0;
  JpegComponentTables luma;
  JpegComponentTables chroma;
  ByteView entropyData;
};

// Walks the segments by their lengths, and allows restart intervals.
std::optional<JpegImage> JpegParseLogoMarkers(ByteView file);

// Looks for markers everywhere, and takes only JFIF files of a supported sampling without restart
// intervals.
std::optional<JpegImage> JpegScanMarkers(ByteView file);

// `out` has the image's size. False when the sampling is unsupported or the data is damaged.
bool JpegDecodeImage(const JpegImage& image, PixelView out);

// The chroma values are centred on zero.
Pixel JpegYCbCrToRgb(int y, int cb, int cr);

}  // namespace qx
