#include "runtime/imaging/jpeg_huffman.h"

#include <numeric>

#include "runtime/byte_reader.h"

namespace qx {
namespace {

using namespace jpeg;

constexpr size_t kClassAndIdSize = 1;

}  // namespace

size_t JpegHuffmanDefinitionSize(ByteView definition) {
  ByteReader in(definition, kClassAndIdSize);
  const ByteView counts = in.Bytes(kLongestCode);
  if (!in.Ok()) return 0;
  return kClassAndIdSize + kLongestCode + std::accumulate(counts.begin(), counts.end(), size_t{0});
}

size_t JpegBuildHuffmanTable(std::span<JpegHuffmanRow> table, ByteView definition) {
  const size_t size = JpegHuffmanDefinitionSize(definition);
  const size_t symbolCount = size - kClassAndIdSize - kLongestCode;
  if (size == 0 || size > definition.size() || symbolCount >= table.size()) return 0;

  const ByteView counts = definition.subspan(kClassAndIdSize, kLongestCode);
  const ByteView symbols = definition.subspan(kClassAndIdSize + kLongestCode, symbolCount);
  size_t row = 0;
  uint16_t code = 0;
  for (uint16_t length = 1; length <= kLongestCode; ++length) {
    for (uint8_t i = 0; i < counts[length - 1]; ++i, ++row, ++code) {
      table[row] = {length, code, symbols[row]};
    }
    code <<= 1;
  }
  table[row++] = {kJpegEndRowLength, 0, 0};
  return row * (sizeof(JpegHuffmanRow) / sizeof(uint16_t));
}

}  // namespace qx
