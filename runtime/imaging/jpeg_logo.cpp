#include "runtime/imaging/jpeg_logo.h"

#include <algorithm>

#include "runtime/byte_reader.h"
#include "runtime/imaging/jpeg_scan.h"

namespace qx {
namespace {

using namespace jpeg;

constexpr uint16_t kSmallestSegment = 2;  // The length counts itself.

enum class Step : uint8_t { Skip, SkipSegment, End, Refuse };

Step StepFor(uint8_t marker) {
  if (marker == kStartOfImage) return Step::Skip;
  if (marker == kEndOfImage || marker == kStartOfScan) return Step::End;
  if (marker == kBaselineFrame || marker == kHuffman || marker == kQuantisation ||
      marker == kRestartInterval || IsRestartMarker(marker)) {
    return Step::SkipSegment;
  }
  // The application segments and those reserved for extensions.
  if (marker >= kFirstApplication && marker != kMarkerPrefix) return Step::SkipSegment;
  return Step::Refuse;
}

class LogoBlocks final : public JpegBlockSink {
 public:
  explicit LogoBlocks(PixelView out) : out_(out) {}

  void JpegStoreBlock(size_t x, size_t y, const JpegPixelBlock& pixels) override {
    const PixelSize inside = JpegBlockInside(x, y, out_.size);
    for (size_t row = 0; row < inside.height; ++row) {
      std::span<Pixel> line = out_.Row(y + row).subspan(x, inside.width);
      for (size_t column = 0; column < inside.width; ++column) {
        const uint32_t rgb = pixels[row * kBlockSide + column];
        line[column] = {.Blue = static_cast<uint8_t>(rgb),
                        .Green = static_cast<uint8_t>(rgb >> 8),
                        .Red = static_cast<uint8_t>(rgb >> 16)};
      }
    }
  }

 private:
  PixelView out_;
};

// A picture whose width is a multiple of the unit keeps its buffer, padding rows and all.
Result<Picture> Compacted(Picture padded, PixelSize size) {
  if (size.width == padded.Size().width) {
    padded.KeepTopRows(size.height);
    return padded;
  }
  auto picture = Picture::Allocate(size);
  if (!picture) return picture;
  for (size_t y = 0; y < size.height; ++y) {
    std::ranges::copy(padded.View().Row(y).first(size.width), picture->View().Row(y).begin());
  }
  return picture;
}

}  // namespace

std::optional<JpegSegments> JpegParseLogoMarkers(ByteView file) {
  ByteReader in(file);
  if (in.U8() != kMarkerPrefix || in.U8() != kStartOfImage) return std::nullopt;

  JpegSegments segments;
  for (;;) {
    if (in.U8() != kMarkerPrefix) return std::nullopt;
    const uint8_t marker = in.U8();
    const size_t lengthField = in.Position();
    if (!in.Ok() || !segments.Note(marker, lengthField)) return std::nullopt;
    const Step step = StepFor(marker);
    if (step == Step::Refuse) return std::nullopt;
    if (step == Step::End) break;
    if (step == Step::Skip) continue;
    const uint16_t length = in.BigU16();
    if (marker == kRestartInterval) segments.restartInterval = in.BigU16();
    if (length < kSmallestSegment) return std::nullopt;
    in.Seek(lengthField + length);
  }
  return segments;
}

bool JpegDecodeLogo(const JpegImage& image, PixelView out) {
  LogoBlocks blocks(out);
  return JpegDecodeMcuRows(image, blocks);
}

Result<Picture> DecodeJpegToGopBlt(ByteView file) {
  const auto segments = JpegParseLogoMarkers(file);
  const auto image = segments ? JpegLoadTables(file, *segments) : std::nullopt;
  if (!image) return Failure{EFI_UNSUPPORTED};
  auto padded =
      Picture::Allocate({PaddedToUnits(image->size.width), PaddedToUnits(image->size.height)});
  if (!padded) return padded;
  if (!JpegDecodeLogo(*image, padded->View())) return Failure{EFI_UNSUPPORTED};
  return Compacted(std::move(*padded), image->size);
}

}  // namespace qx
