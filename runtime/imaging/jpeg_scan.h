// The entropy decoding that both JPEG decoders share: coded units of Huffman-coded blocks, in rows,
// with optional restart markers, turned into pixels that each decoder stores in its own format.
#pragma once

#include "runtime/imaging/jpeg_tables.h"

namespace qx {

// Pixels 0x00RRGGBB, row after row.
using JpegPixelBlock = std::array<uint32_t, jpeg::kBlockArea>;

class JpegBlockSink {
 public:
  // The block's top left corner is at (x, y); parts that fall outside the output are dropped.
  virtual void JpegStoreBlock(size_t x, size_t y, const JpegPixelBlock& pixels) = 0;

 protected:
  ~JpegBlockSink() = default;
};

// How much of the block at (x, y) lies inside an output of `size`: nothing when it starts outside.
PixelSize JpegBlockInside(size_t x, size_t y, PixelSize size);

// Decodes the image's coded units left to right, top to bottom, covering its size in whole units.
// An unsupported layout decodes nothing, which leaves the output black, and counts as success.
// False when the entropy data ends too soon or holds a code that its table lacks or a run past the
// end of a block.
bool JpegDecodeMcuRows(const JpegImage& image, JpegBlockSink& out);

}  // namespace qx
