// The toolkit's own JPEG decoder, for pictures that may come from any drive. It takes JFIF files
// with one interleaved scan of three components sampled 4:4:4 or 4:2:0 and no restart intervals;
// a file of another sampling gives a black picture of its size.
#pragma once

#include "runtime/imaging/jpeg_tables.h"
#include "toolkit/imaging/image_decoder.h"

namespace qx {

// Takes every 0xFF byte followed by a known code for a marker, wherever it lies: segment lengths
// are not followed. Nothing unless there are a JFIF header, a baseline frame, a scan, two
// quantisation tables and four Huffman tables before the end marker, and no restart interval.
std::optional<JpegImage> JpegScanMarkers(ByteView file);

// Red, green and blue bytes, row after row without gaps.
struct RgbView {
  uint8_t* bytes = nullptr;
  PixelSize size;
};

// Fills `out`, which is the image's size padded to whole 16 x 16 units. False when the entropy data
// is damaged or cut short; an unsupported sampling leaves `out` as it is.
bool JpegDecodeImage(const JpegImage& image, RgbView out);

class CJpegImageDecoder final : public CImageDecoder {
 public:
  ImageFormat GetFormat() const override { return ImageFormat::Jpeg; }
  // Opaque.
  Ref<CBitmap> OnDecode(ByteView file) const override;
};

}  // namespace qx
