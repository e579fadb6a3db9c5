/*
 * Turns the segment positions that a marker walk has noted into an image ready for decoding. The
 * walk calls `Note` for its markers and sets the restart interval itself; `JpegLoadTables` then
 * reads the frame, locates the table definitions and copies or builds the tables from them. The
 * tables are the image's own, but its entropy data remains a view of the file, whose bytes have to
 * stay in place while it is used.
 */
#include "runtime/imaging/jpeg_tables.h"

#include <algorithm>

#include "runtime/byte_reader.h"

namespace qx {
namespace {

using namespace jpeg;

constexpr size_t kLengthFieldSize = 2;
constexpr size_t kScanHeaderSize = 12;  // With three components.
constexpr size_t kQuantisationDefinitionSize = 1 + kBlockArea;

// Places in the frame header, counted from its length field, as three components have them.
constexpr size_t kFrameHeight = 3;  // The width follows it.
// The component count ends at byte 7. Each component then takes three bytes, id, sampling and
// table, so the sampling bytes are at 9, 12 and 15.
constexpr size_t kLumaSampling = 9;
constexpr size_t kCbSampling = 12;
constexpr size_t kCrSampling = 15;

constexpr uint8_t kSampledOneByOne = 0x11;
constexpr uint8_t kSampledTwoByTwo = 0x22;

// The byte that opens a definition.
constexpr uint8_t kQuantisationIds[kJpegQuantisationTables] = {0x00, 0x01};
// The order is that of `JpegHuffmanTableIndex`, because an id's place here becomes its table's
// index: 0x10 is at 2, `kLumaAc`.
constexpr uint8_t kHuffmanIds[kJpegHuffmanTables] = {0x00, 0x01, 0x10, 0x11};

// False when the header is cut short.
bool ReadFrame(ByteView file, size_t frame, JpegImage& image) {
  ByteReader in(file, frame + kFrameHeight);
  image.size.height = in.BigU16();
  image.size.width = in.BigU16();
  const auto sampling = [&](size_t place) {
    in.Seek(frame + place);
    return in.U8();
  };
  const uint8_t y = sampling(kLumaSampling);
  const uint8_t cb = sampling(kCbSampling);
  const uint8_t cr = sampling(kCrSampling);
  const bool fullChroma = cb == kSampledOneByOne && cr == kSampledOneByOne;
  if (fullChroma && y == kSampledOneByOne) image.layout = JpegLayout::FullChroma;
  if (fullChroma && y == kSampledTwoByTwo) image.layout = JpegLayout::QuarterChroma;
  // One test at the end covers all the reads above.
  return in.Ok();
}

// A single segment may hold every table of its kind, one after the other.
template <size_t kCount, typename SizeOf>
std::optional<std::array<ByteView, kCount>> FindTables(ByteView file,
                                                       const JpegTableList<kCount>& list,
                                                       SizeOf sizeOf) {
  // No segment at all is refused too, so `list[0]` below is a noted position.
  if (list.Count() != 1 && list.Count() != kCount) return std::nullopt;
  std::array<ByteView, kCount> tables;
  size_t position = list[0];
  for (size_t i = 0; i < kCount; ++i) {
    // With a single segment the position runs on from the previous definition: quantisation tables
    // at p and p + 65.
    if (i < list.Count()) position = list[i];
    if (position >= file.size()) return std::nullopt;
    // The view reaches to the end of the file, not just of the definition; `sizeOf` finds where
    // that ends.
    tables[i] = file.subspan(position);
    const size_t size = sizeOf(tables[i]);
    // After this test a caller can read the whole definition without checking its length again.
    if (size == 0 || size > tables[i].size()) return std::nullopt;
    position += size;
  }
  return tables;
}

size_t QuantisationDefinitionSize(ByteView) {
  return kQuantisationDefinitionSize;
}

template <size_t kCount>
size_t IndexOf(const uint8_t (&ids)[kCount], uint8_t id) {
  // An unknown id gives the array's length, which the callers test for before they use the index.
  return std::ranges::find(ids, id) - std::begin(ids);
}

bool LoadTables(ByteView file, const JpegSegments& segments, JpegTables& tables) {
  const auto quantisation = FindTables(file, segments.quantisation, QuantisationDefinitionSize);
  const auto huffman = FindTables(file, segments.huffman, JpegHuffmanDefinitionSize);
  if (!quantisation || !huffman) return false;
  for (const ByteView definition : *quantisation) {
    const size_t index = IndexOf(kQuantisationIds, definition[0]);
    if (index < kJpegQuantisationTables) {
      // Of two definitions with the same id the later one wins. A table that none defines keeps
      // its zeros.
      std::ranges::copy(definition.subspan(1, kBlockArea), tables.quantisation[index].begin());
    }
  }
  for (const ByteView definition : *huffman) {
    const size_t index = IndexOf(kHuffmanIds, definition[0]);
    if (index < kJpegHuffmanTables &&
        JpegBuildHuffmanTable(tables.huffman[index].rows, definition) == 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool JpegSegments::Note(uint8_t marker, size_t lengthField) {
  // The frame is noted at its length field, whereas tables are noted behind theirs, at the id
  // byte.
  if (marker == kBaselineFrame) frame = lengthField;
  if (marker == kStartOfScan) entropyData = lengthField + kScanHeaderSize;
  if (marker == kQuantisation) return quantisation.Add(lengthField + kLengthFieldSize);
  if (marker == kHuffman) return huffman.Add(lengthField + kLengthFieldSize);
  return true;
}

std::optional<JpegImage> JpegLoadTables(ByteView file, const JpegSegments& segments) {
  // Checks the scan's position here because `subspan` below requires it to lie within the file.
  if (!segments.frame || !segments.entropyData || *segments.entropyData > file.size()) {
    return std::nullopt;
  }
  JpegImage image;
  if (!ReadFrame(file, *segments.frame, image) || !LoadTables(file, segments, image.tables)) {
    return std::nullopt;
  }
  image.restartInterval = segments.restartInterval;
  image.entropyData = file.subspan(*segments.entropyData);
  return image;
}

}  // namespace qx
