#include "runtime/imaging/bmp.h"

#include <algorithm>

#include "runtime/byte_reader.h"

namespace qx {
namespace {

#pragma pack(push, 1)
struct BmpHeader {
  uint16_t signature;
  uint32_t fileSize;
  uint32_t reserved;
  uint32_t rowsOffset;
  uint32_t infoSize;
  uint32_t width;
  uint32_t height;
  uint16_t planes;
  uint16_t bitsPerPixel;
  uint32_t compression;
  uint32_t rowsSize;
  uint32_t resolutionAndColours[4];
};
#pragma pack(pop)
static_assert(sizeof(BmpHeader) == kBmpHeaderSize);

constexpr uint16_t kSignature = 'B' | 'M' << 8;
constexpr size_t kFileHeaderSize = offsetof(BmpHeader, infoSize);
constexpr size_t kInfoHeaderSize = kBmpHeaderSize - kFileHeaderSize;
constexpr uint16_t kTrueColourBits = 24;
constexpr size_t kRowAlignment = 4;

bool IsSupportedDepth(uint16_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
}

size_t UsedRowBytes(uint32_t width, uint16_t bits) {
  return (size_t{width} * bits + 7) / 8;
}

size_t RowStride(uint32_t width, uint16_t bits) {
  return (UsedRowBytes(width, bits) + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
}

Pixel PixelFrom(ByteView bytes, size_t offset) {
  return {bytes[offset], bytes[offset + 1], bytes[offset + 2], 0};
}

void DecodeTrueColourRow(ByteView row, uint16_t bits, std::span<Pixel> out) {
  for (size_t x = 0; x < out.size(); ++x) out[x] = PixelFrom(row, x * (bits / 8));
}

bool DecodeIndexedRow(ByteView row, uint16_t bits, ByteView colourTable, std::span<Pixel> out) {
  for (size_t x = 0; x < out.size(); ++x) {
    const size_t bit = x * bits;
    const size_t index = row[bit / 8] >> (8 - bits - bit % 8) & ((1 << bits) - 1);
    if (index >= colourTable.size() / sizeof(Pixel)) return false;
    out[x] = PixelFrom(colourTable, index * sizeof(Pixel));
  }
  return true;
}

// The colours follow the info header, whose size tells its version: today's writers use the
// larger ones, with colour masks and a colour space. The table starts no later than the rows and
// the file's end, and never inside the header that is read. `file` holds that header.
ByteView ColourTable(ByteView file, const BmpHeader& header) {
  if (header.infoSize <= kInfoHeaderSize) return file.subspan(kBmpHeaderSize);
  const size_t start =
      std::min({kFileHeaderSize + header.infoSize, size_t{header.rowsOffset}, file.size()});
  return file.subspan(std::max(start, kBmpHeaderSize));
}

}  // namespace

bool HasBmpSignature(ByteView file) {
  return ByteReader(file).U16() == kSignature;
}

uint32_t DeclaredBmpSize(ByteView header) {
  return RecordFrom<BmpHeader>(header).fileSize;
}

std::optional<BmpImage> ParseBmp(ByteView file) {
  ByteReader in(file);
  const auto header = in.Record<BmpHeader>();
  if (!in.Ok() || header.signature != kSignature || header.compression != 0) return std::nullopt;

  BmpImage image{{header.width, header.height}, header.bitsPerPixel, ColourTable(file, header), {}};
  if (image.size.Area() == 0) return image;
  if (image.size.Area() >= kPixelCountLimit || !IsSupportedDepth(image.bitsPerPixel)) {
    return std::nullopt;
  }

  // Some writers leave out the padding of the last row.
  in.Seek(header.rowsOffset);
  image.rows = in.Bytes(RowStride(header.width, header.bitsPerPixel) * (header.height - 1) +
                        UsedRowBytes(header.width, header.bitsPerPixel));
  if (!in.Ok()) return std::nullopt;
  return image;
}

bool DecodeBmp(const BmpImage& image, PixelView out) {
  if (image.size.Area() == 0) return true;
  const size_t stride = RowStride(image.size.width, image.bitsPerPixel);
  for (size_t i = 0; i < image.size.height; ++i) {
    const ByteView row = image.rows.subspan(i * stride);
    const auto line = out.Row(image.size.height - 1 - i);
    if (image.bitsPerPixel >= kTrueColourBits) {
      DecodeTrueColourRow(row, image.bitsPerPixel, line);
    } else if (!DecodeIndexedRow(row, image.bitsPerPixel, image.colourTable, line)) {
      return false;
    }
  }
  return true;
}

size_t EncodedBmpSize(PixelSize size) {
  return kBmpHeaderSize + RowStride(size.width, kTrueColourBits) * size.height;
}

void EncodeBmp(PixelView picture, ByteSpan file) {
  const auto [width, height] = picture.size;
  BmpHeader header{};
  header.signature = kSignature;
  header.fileSize = EncodedBmpSize(picture.size);
  header.rowsOffset = kBmpHeaderSize;
  header.infoSize = kBmpHeaderSize - offsetof(BmpHeader, infoSize);
  header.width = width;
  header.height = height;
  header.planes = 1;
  header.bitsPerPixel = kTrueColourBits;
  header.rowsSize = header.fileSize - kBmpHeaderSize;
  CopyBytes(file, BytesOf(header));

  for (size_t i = 0; i < height; ++i) {
    size_t offset = kBmpHeaderSize + i * RowStride(width, kTrueColourBits);
    for (const Pixel pixel : picture.Row(height - 1 - i)) {
      file[offset++] = pixel.Blue;
      file[offset++] = pixel.Green;
      file[offset++] = pixel.Red;
    }
  }
}

}  // namespace qx
