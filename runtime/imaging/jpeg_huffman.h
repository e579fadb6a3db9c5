// The Huffman tables of JPEG files in the one form that both JPEG decoders search: rows of code
// length, code and symbol in canonical order (codes count up within a length and double when the
// length grows), ended by a row whose length is one more than the longest code.
#pragma once

#include <array>
#include <span>

#include "runtime/bytes.h"
#include "runtime/imaging/jpeg_format.h"

namespace qx {

struct JpegHuffmanRow {
  uint16_t length;
  uint16_t code;
  uint16_t symbol;

  friend constexpr bool operator==(JpegHuffmanRow, JpegHuffmanRow) = default;
};
static_assert(sizeof(JpegHuffmanRow) == 3 * sizeof(uint16_t));

inline constexpr uint16_t kJpegEndRowLength = jpeg::kLongestCode + 1;

// Symbols are bytes, so a table that is any use has at most this many.
inline constexpr size_t kJpegMaxSymbols = 256;

// Holds the end row alone until a definition is expanded into it.
struct JpegHuffmanTable {
  std::array<JpegHuffmanRow, kJpegMaxSymbols + 1> rows{{{kJpegEndRowLength, 0, 0}}};
};

// The bytes of the definition that starts at `definition`'s class and id byte: the byte itself,
// the 16 counts of codes of each length and the symbols. Zero when the counts are cut short.
size_t JpegHuffmanDefinitionSize(ByteView definition);

// Expands the definition into `table` and returns the count of 16-bit values written, end row
// included. Zero, with `table` as it was, when the definition is cut short or has more symbols
// than `table` has rows before its end row.
size_t JpegBuildHuffmanTable(std::span<JpegHuffmanRow> table, ByteView definition);

}  // namespace qx
