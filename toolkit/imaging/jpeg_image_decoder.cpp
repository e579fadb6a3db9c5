#include "toolkit/imaging/jpeg_image_decoder.h"

#include <algorithm>

#include "runtime/byte_reader.h"
#include "runtime/imaging/jpeg_scan.h"

namespace qx {
namespace {

using namespace jpeg;

constexpr size_t kRgbBytes = 3;
constexpr uint8_t kJfifIdentifier[] = "JFIF";  // With its terminating zero.

bool IsJfifHeader(ByteView file, size_t lengthField) {
  constexpr size_t kLengthFieldSize = 2;
  ByteReader in(file, lengthField + kLengthFieldSize);
  return std::ranges::equal(in.Bytes(sizeof kJfifIdentifier), kJfifIdentifier);
}

class RgbBlocks final : public JpegBlockSink {
 public:
  explicit RgbBlocks(RgbView out) : out_(out) {}

  void JpegStoreBlock(size_t x, size_t y, const JpegPixelBlock& pixels) override {
    const PixelSize inside = JpegBlockInside(x, y, out_.size);
    for (size_t row = 0; row < inside.height; ++row) {
      uint8_t* rgb = &out_.bytes[((y + row) * out_.size.width + x) * kRgbBytes];
      for (size_t column = 0; column < inside.width; ++column) {
        const uint32_t pixel = pixels[row * kBlockSide + column];
        *rgb++ = static_cast<uint8_t>(pixel >> 16);
        *rgb++ = static_cast<uint8_t>(pixel >> 8);
        *rgb++ = static_cast<uint8_t>(pixel);
      }
    }
  }

 private:
  RgbView out_;
};

}  // namespace

std::optional<JpegImage> JpegScanMarkers(ByteView file) {
  JpegSegments segments;
  bool isJfif = false;
  for (size_t i = 0; i + 1 < file.size(); ++i) {
    if (file[i] != kMarkerPrefix) continue;
    const uint8_t marker = file[i + 1];
    if (marker == kEndOfImage) break;
    const size_t lengthField = i + 2;
    if (marker == kRestartInterval || !segments.Note(marker, lengthField)) return std::nullopt;
    if (marker == kFirstApplication && IsJfifHeader(file, lengthField)) isJfif = true;
  }
  if (!isJfif) return std::nullopt;
  return JpegLoadTables(file, segments);
}

bool JpegDecodeImage(const JpegImage& image, RgbView out) {
  RgbBlocks blocks(out);
  return JpegDecodeMcuRows(image, blocks);
}

Ref<CBitmap> CJpegImageDecoder::OnDecode(ByteView file) const {
  const auto image = JpegScanMarkers(file);
  if (!image || image->size.Area() == 0) return nullptr;
  const PixelSize padded{PaddedToUnits(image->size.width), PaddedToUnits(image->size.height)};
  if (padded.Area() > kMaxDecodedPixels) return nullptr;
  Buffer rgb = Buffer::Allocate(padded.Area() * kRgbBytes);
  if (!rgb || !JpegDecodeImage(*image, {rgb.data(), padded})) return nullptr;

  Ref<CBitmap> bitmap = AllocatePicture(image->size);
  if (!bitmap) return nullptr;
  for (uint32_t y = 0; y < image->size.height; ++y) {
    const uint8_t* from = &rgb.data()[y * padded.width * kRgbBytes];
    for (Pixel32& pixel : std::span(bitmap->Row(y), image->size.width)) {
      pixel = WithAlpha(Color{from[0]} << 16 | Color{from[1]} << 8 | from[2], kOpaque);
      from += kRgbBytes;
    }
  }
  bitmap->SetOpaque(true);
  return bitmap;
}

}  // namespace qx
