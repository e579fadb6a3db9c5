// What both JPEG decoders take from a file's segments once they have found them, each in its own
// way: the frame's size and sampling, the quantisation and Huffman tables and where the entropy-
// coded data starts. The decoders read a single interleaved scan of three components, and take the
// tables by their ids alone: luma uses quantisation table 0 and Huffman tables DC 0 and AC 0, both
// chroma components table 1, DC 1 and AC 1.
#pragma once

#include <optional>

#include "runtime/bytes.h"
#include "runtime/imaging/jpeg_huffman.h"
#include "runtime/imaging/pixels.h"

namespace qx {

inline constexpr size_t kJpegQuantisationTables = 2;
inline constexpr size_t kJpegHuffmanTables = 4;

// Where the tables of one kind start: a segment for each, or one segment that holds them all.
template <size_t kCount>
class JpegTableList {
 public:
  // False at a table too many.
  bool Add(size_t position) {
    if (count_ == kCount) return false;
    positions_[count_++] = position;
    return true;
  }

  size_t Count() const { return count_; }
  size_t operator[](size_t i) const { return positions_[i]; }

 private:
  std::array<size_t, kCount> positions_{};
  size_t count_ = 0;
};

// Positions in the file, as the marker walks find them.
struct JpegSegments {
  std::optional<size_t> frame;  // Of the frame header's length field.
  std::optional<size_t> entropyData;
  JpegTableList<kJpegQuantisationTables> quantisation;  // Of each table's id byte.
  JpegTableList<kJpegHuffmanTables> huffman;            // Of each table's class and id byte.
  uint16_t restartInterval = 0;                         // In coded units; 0 for none.

  // `lengthField` is the position of the segment's length field, right after the marker. Notes
  // the frame, the scan and the tables, and gives false at a table too many.
  bool Note(uint8_t marker, size_t lengthField);
};

enum class JpegLayout : uint8_t {
  Unsupported,    // Decoded as a black picture.
  FullChroma,     // 4:4:4, a coded unit of one block.
  QuarterChroma,  // 4:2:0, four luma blocks and one block of each chroma component.
};

enum JpegHuffmanTableIndex : uint8_t { kLumaDc, kChromaDc, kLumaAc, kChromaAc };

struct JpegTables {
  std::array<std::array<uint8_t, jpeg::kBlockArea>, kJpegQuantisationTables> quantisation{};
  std::array<JpegHuffmanTable, kJpegHuffmanTables> huffman{};
};

// Refers to the file that it was read from.
struct JpegImage {
  PixelSize size;
  JpegLayout layout = JpegLayout::Unsupported;
  uint16_t restartInterval = 0;
  JpegTables tables;
  ByteView entropyData;
};

// Needs the frame, the scan, and the tables in one segment of each kind or a segment for each
// table. A table of an id that the decoders do not use is passed over. Nothing when a segment is
// missing or cut short.
std::optional<JpegImage> JpegLoadTables(ByteView file, const JpegSegments& segments);

}  // namespace qx
