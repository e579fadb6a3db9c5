// Finds the segments of a JPEG file and reads its tables.
#include <algorithm>
#include <numeric>

#include "runtime/byte_reader.h"
#include "runtime/imaging/jpeg.h"
#include "runtime/imaging/jpeg_format.h"

namespace qx {
namespace {

using namespace jpeg;

constexpr size_t kLengthFieldSize = 2;
constexpr size_t kScanHeaderSize = 12;  // With three components.
constexpr size_t kQuantisationTables = 2;
constexpr size_t kHuffmanTables = 4;
constexpr size_t kMaxLogoSymbols = 256;
constexpr size_t kMaxJfifSymbols = 255;
constexpr uint8_t kComponents = 3;
constexpr uint8_t kSampledOneByOne = 0x11;
constexpr uint8_t kSampledTwoByTwo = 0x22;
constexpr uint8_t kJfifIdentifier[] = "JFIF";

// The byte that opens a table.
enum TableId : uint8_t { kLuma = 0x00, kChroma = 0x01, kLumaAc = 0x10, kChromaAc = 0x11 };

// Where the tables of one kind start: a segment for each, or one segment that holds them all.
template <size_t kCount>
class TableList {
 public:
  // Takes no position beyond the capacity, and both marker walks give up on the file when this
  // returns false.
  bool Add(size_t position) {
    if (count_ == kCount) return false;
    positions_[count_++] = position;
    return true;
  }

  // Runs `readTable` once for each table, whatever the number of segments. With a single segment
  // only the first pass seeks, and each later table is read where the one before it ended, so
  // `readTable` has to consume exactly its own table. A kind without a segment is refused, and so
  // are two or three Huffman segments.
  template <typename ReadTable>
  bool Read(ByteReader& in, ReadTable readTable) const {
    if (count_ != 1 && count_ != kCount) return false;
    for (size_t i = 0; i < kCount; ++i) {
      if (i < count_) in.Seek(positions_[i]);
      readTable();
    }
    return in.Ok();
  }

 private:
  std::array<size_t, kCount> positions_{};
  size_t count_ = 0;
};

struct Segments {
  std::optional<size_t> frame;
  std::optional<size_t> entropyData;
  TableList<kQuantisationTables> quantisation;
  TableList<kHuffmanTables> huffman;

  // `position` is that of the segment's length field. False at a table too many.
  bool Note(uint8_t marker, size_t position) {
    // A later frame replaces an earlier one, whereas table positions add up until their list is
    // full.
    if (marker == kBaselineFrame) frame = position + kLengthFieldSize;
    // The scan header has 2 bytes of length, 1 of component count, 2 for each of three components
    // and 3 closing ones: 2 + 1 + 6 + 3 = 12.
    if (marker == kStartOfScan) entropyData = position + kScanHeaderSize;
    if (marker == kQuantisation) return quantisation.Add(position + kLengthFieldSize);
    if (marker == kHuffman) return huffman.Add(position + kLengthFieldSize);
    return true;
  }
};

void ReadFrame(ByteReader& in, JpegImage& image) {
  struct Component {
    uint8_t id;
    uint8_t sampling;
    uint8_t table;
  };
  in.Skip(1);  // The precision.
  image.size.height = in.BigU16();
  image.size.width = in.BigU16();
  image.componentCount = in.U8();
  const auto [y, cb, cr] = in.Record<std::array<Component, kComponents>>();
  // Unless both chroma components are sampled 1 x 1, the image keeps the sampling that it was
  // created with.
  if (cb.sampling != kSampledOneByOne || cr.sampling != kSampledOneByOne) return;
  if (y.sampling == kSampledOneByOne) image.sampling = JpegSampling::FullChroma;
  if (y.sampling == kSampledTwoByTwo) image.sampling = JpegSampling::QuarterChroma;
}

// Consumes the values even when the id is neither 0 nor 1, so that a table behind it in the same
// segment is read from the right place.
void ReadQuantisationTable(ByteReader& in, JpegImage& image) {
  const uint8_t id = in.U8();
  const ByteView values = in.Bytes(kBlockArea);
  if (id == kLuma) image.luma.quantisation = values;
  if (id == kChroma) image.chroma.quantisation = values;
}

void ReadHuffmanTable(ByteReader& in, size_t maxSymbols, JpegImage& image) {
  const uint8_t id = in.U8();
  const ByteView counts = in.Bytes(kLongestCode);
  // There is one count for each code length from 1 to 16. Counts of 0, 1, 5, then six ones and
  // zeros add up to 12, so 12 symbol bytes follow.
  const size_t symbols = std::accumulate(counts.begin(), counts.end(), size_t{0});
  // The limit is the caller's: 256 for a logo, 255 for a JFIF file. The refusal travels through
  // the reader, whose state `TableList::Read` returns.
  if (symbols > maxSymbols) return in.Fail();
  const JpegHuffmanDefinition table{counts, in.Bytes(symbols)};
  if (id == kLuma) image.luma.dc = table;
  if (id == kChroma) image.chroma.dc = table;
  if (id == kLumaAc) image.luma.ac = table;
  if (id == kChromaAc) image.chroma.ac = table;
}

std::optional<JpegImage> JpegLoadTables(ByteView file, const Segments& segments,
                                        size_t maxSymbols) {
  if (!segments.frame || !segments.entropyData) return std::nullopt;
  JpegImage image;
  ByteReader in(file, *segments.frame);
  ReadFrame(in, image);
  in.Seek(*segments.entropyData);
  image.entropyData = in.Rest();
  if (!segments.quantisation.Read(in, [&] { ReadQuantisationTable(in, image); }) ||
      !segments.huffman.Read(in, [&] { ReadHuffmanTable(in, maxSymbols, image); })) {
    return std::nullopt;
  }
  return image;
}

// Frames of other kinds, such as progressive ones, end the walk here, and so does a second prefix
// byte used as fill.
bool IsAllowedInLogo(uint8_t marker) {
  return marker == kBaselineFrame || marker == kHuffman || marker == kStartOfScan ||
         marker == kQuantisation || marker == kRestartInterval || IsRestartMarker(marker) ||
         (marker >= kFirstApplication && marker != kMarkerPrefix);
}

bool IsJfifSegment(ByteView file, size_t position) {
  ByteReader in(file, position + kLengthFieldSize);
  // The array includes the string's terminating zero, so five bytes have to match.
  return std::ranges::equal(in.Bytes(sizeof kJfifIdentifier), kJfifIdentifier);
}

}  // namespace

std::optional<JpegImage> JpegParseLogoMarkers(ByteView file) {
  ByteReader in(file);
  if (in.U8() != kMarkerPrefix || in.U8() != kStartOfImage) return std::nullopt;

  Segments segments;
  uint16_t restartInterval = 0;
  while (!segments.entropyData) {
    if (in.U8() != kMarkerPrefix) return std::nullopt;
    const uint8_t marker = in.U8();
    // This marker has no length field; the next marker follows at once.
    if (marker == kStartOfImage) continue;
    const size_t position = in.Position();
    if (!IsAllowedInLogo(marker) || !segments.Note(marker, position)) return std::nullopt;
    const uint16_t length = in.BigU16();
    if (marker == kRestartInterval) restartInterval = in.BigU16();
    // The length counts its own two bytes: a field at 4 that holds 16 puts the next marker at 20.
    // A length of 0 or 1 leads back into the field, to a byte that is not the prefix, so the walk
    // cannot circle.
    in.Seek(position + length);
  }

  auto image = JpegLoadTables(file, segments, kMaxLogoSymbols);
  if (image) image->restartInterval = restartInterval;
  return image;
}

std::optional<JpegImage> JpegScanMarkers(ByteView file) {
  Segments segments;
  bool isJfif = false;
  // Tests successive byte pairs instead of following lengths, so a marker pattern inside a
  // segment's payload counts as well, and the walk goes on through the entropy data up to the end
  // marker.
  for (size_t i = 0; i + 1 < file.size(); ++i) {
    if (file[i] != kMarkerPrefix) continue;
    const uint8_t marker = file[i + 1];
    if (marker == kEndOfImage) break;
    if (marker == kRestartInterval || !segments.Note(marker, i + 2)) return std::nullopt;
    if (marker == kFirstApplication && IsJfifSegment(file, i + 2)) isJfif = true;
  }

  const auto image = JpegLoadTables(file, segments, kMaxJfifSymbols);
  if (!isJfif || !image || image->componentCount != kComponents ||
      image->sampling == JpegSampling::Unsupported) {
    return std::nullopt;
  }
  return image;
}

}  // namespace qx
