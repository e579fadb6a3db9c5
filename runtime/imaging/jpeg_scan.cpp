/*
 * Decodes the entropy-coded data into pixel blocks and hands them to a sink. For each coded unit,
 * bits become Huffman symbols, symbols become coefficients, and these are dequantised, transformed
 * and converted to RGB. The reader, the partly used byte and the predictors carry over from one
 * block to the next, so blocks have to be decoded strictly in stream order. Failures collect in
 * the reader and are tested once per unit, before its pixels are stored.
 */
#include "runtime/imaging/jpeg_scan.h"

#include <algorithm>

#include "runtime/byte_reader.h"
#include "runtime/imaging/jpeg_pixels.h"

namespace qx {
namespace {

using namespace jpeg;

using Block = std::array<int16_t, kBlockArea>;

constexpr int16_t kLevelShift = 128;
constexpr uint8_t kEndOfBlock = 0;
constexpr int kRunShift = 4;
constexpr uint8_t kSizeMask = 0x0F;
constexpr int kBitsPerByte = 8;
constexpr size_t kMaxLumaBlocks = 4;

// For each row-major position, its index in the order in which the coefficients are stored.
constexpr auto kZigzag = [] {
  std::array<uint8_t, kBlockArea> index{};
  size_t next = 0;
  for (size_t diagonal = 0; next < kBlockArea; ++diagonal) {
    for (size_t step = 0; step <= diagonal; ++step) {
      // Even diagonals run upwards and odd ones downwards: position 1 gets index 1, position 8
      // index 2 and position 16 index 3.
      const size_t row = diagonal % 2 == 0 ? diagonal - step : step;
      const size_t column = diagonal - row;
      // The long diagonals leave the block; places outside it use up no index.
      if (row < kBlockSide && column < kBlockSide) index[row * kBlockSide + column] = next++;
    }
  }
  return index;
}();

// Keeps references to the image and the sink, so both have to outlive it. One object decodes one
// scan, since the reader is not rewound.
class JpegScanDecoder {
 public:
  JpegScanDecoder(const JpegImage& image, JpegBlockSink& out)
      : image_(image),
        out_(out),
        in_(image.entropyData),
        lumaAcross_(image.layout == JpegLayout::QuarterChroma ? 2 : 1) {}

  bool JpegDecodeMcuRows() {
    const size_t side = lumaAcross_ * kBlockSide;
    // Rounds up to whole units: a width of 100 with units of 16 gives 7 units, 112 pixels. The
    // sink has to drop the surplus.
    const size_t across = (image_.size.width + side - 1) / side;
    const size_t down = (image_.size.height + side - 1) / side;
    size_t decoded = 0;
    for (size_t y = 0; y < down * side; y += side) {
      for (size_t x = 0; x < across * side; x += side) {
        JpegDecodeMcu();
        if (!in_.Ok()) return false;
        for (size_t i = 0; i < lumaAcross_ * lumaAcross_; ++i) {
          out_.JpegStoreBlock(x + i % lumaAcross_ * kBlockSide, y + i / lumaAcross_ * kBlockSide,
                              pixels_[i]);
        }
        ++decoded;
        // With an interval of 4 a marker is looked for after units 4, 8 and so on.
        if (image_.restartInterval && decoded % image_.restartInterval == 0) TakeRestartMarker();
      }
    }
    return true;
  }

 private:
  struct Coded {
    int value;
    uint8_t symbol;
  };

  struct Predictors {
    int16_t y = 0;
    int16_t cb = 0;
    int16_t cr = 0;
  };

  // A zero behind the prefix makes it data; a marker is passed over.
  int JpegReadBit() {
    if (bitsUsed_ == kBitsPerByte) {
      byte_ = in_.U8();
      if (byte_ == kMarkerPrefix && in_.U8() != kStuffedZero) byte_ = in_.U8();
      bitsUsed_ = 0;
    }
    // Bits leave the byte from the highest down. A `bitsUsed_` of 8 means that the byte is spent,
    // which is also the starting state.
    return byte_ >> (kBitsPerByte - 1 - bitsUsed_++) & 1;
  }

  // The rows of one length hold consecutive codes, so the first row of each length and the
  // number of them locate a symbol. A code that the table lacks fails the reader.
  uint8_t ReadSymbol(const JpegHuffmanTable& table) {
    // The rows have to be sorted by length, with a row of a different length after the last one to
    // stop the inner loop.
    const JpegHuffmanRow* row = table.rows.data();
    uint16_t code = 0;
    for (uint16_t length = 1; length <= kLongestCode; ++length) {
      code = static_cast<uint16_t>(code << 1 | JpegReadBit());
      const JpegHuffmanRow* first = row;
      while (row->length == length) ++row;
      // A code below the first one wraps to a large rank and so fails the test. With two codes of
      // length 2 from 00 and two of length 3 from 100, the bits 101 have rank 1 at length 3 and
      // select its second row.
      const uint16_t rank = code - first->code;
      if (rank < row - first) return static_cast<uint8_t>(first[rank].symbol);
    }
    in_.Fail();
    // End of block stops the caller's coefficient loop at once.
    return kEndOfBlock;
  }

  // The symbol's low four bits say how many bits of value follow it.
  Coded JpegReadHuffmanValue(const JpegHuffmanTable& table) {
    const uint8_t symbol = ReadSymbol(table);
    const int size = symbol & kSizeMask;
    int value = 0;
    for (int i = 0; i < size; ++i) value = value << 1 | JpegReadBit();
    // A leading 0 bit marks a negative value: with three bits, 100 is 4 and 011 is 3 - 7 = -4.
    if (size > 0 && value >> (size - 1) == 0) value -= (1 << size) - 1;
    return {value, symbol};
  }

  void JpegDecodeBlock(JpegHuffmanTableIndex dc, JpegHuffmanTableIndex ac, Block& natural,
                       int16_t& predictor, size_t quantisation, bool levelShift) {
    Block zigzag{};
    zigzag[0] = static_cast<int16_t>(JpegReadHuffmanValue(image_.tables.huffman[dc]).value);
    for (size_t k = 1; k < kBlockArea; ++k) {
      const auto [value, symbol] = JpegReadHuffmanValue(image_.tables.huffman[ac]);
      if (symbol == kEndOfBlock) break;
      // The high four bits count the zeros before this value. Symbol 0x23 at k = 1 stores a
      // three-bit value at 3; 0xF0 stores a zero after 15 others, which makes 16.
      k += symbol >> kRunShift;
      if (k >= kBlockArea) return in_.Fail();
      zigzag[k] = static_cast<int16_t>(value);
    }
    // The stream holds only the difference from the previous block of the same component.
    predictor = static_cast<int16_t>(predictor + zigzag[0]);
    zigzag[0] = predictor;

    const auto& factors = image_.tables.quantisation[quantisation];
    for (size_t i = 0; i < kBlockArea; ++i) {
      // Coefficients and factors are both stored in zigzag order, so one index serves both.
      natural[i] = static_cast<int16_t>(zigzag[kZigzag[i]] * factors[kZigzag[i]]);
    }
    for (size_t row = 0; row < kBlockSide; ++row) {
      JpegInverseDct8(std::span(natural).subspan(row * kBlockSide), 1);
    }
    for (size_t column = 0; column < kBlockSide; ++column) {
      JpegInverseDct8(std::span(natural).subspan(column), kBlockSide);
    }
    // Chroma stays centred on zero, as the colour conversion expects.
    if (!levelShift) return;
    for (int16_t& sample : natural) sample = static_cast<int16_t>(sample + kLevelShift);
  }

  // Each luma block with the chroma samples that cover it.
  void JpegDecodeMcu() {
    constexpr size_t kLumaTable = 0;
    constexpr size_t kChromaTable = 1;
    const size_t blocks = lumaAcross_ * lumaAcross_;
    // All luma blocks come first and share one predictor, so the conversion has to wait until both
    // chroma blocks are decoded.
    for (size_t k = 0; k < blocks; ++k) {
      JpegDecodeBlock(kLumaDc, kLumaAc, luma_[k], predictors_.y, kLumaTable, true);
    }
    JpegDecodeBlock(kChromaDc, kChromaAc, cb_, predictors_.cb, kChromaTable, false);
    JpegDecodeBlock(kChromaDc, kChromaAc, cr_, predictors_.cr, kChromaTable, false);

    for (size_t k = 0; k < blocks; ++k) {
      // With 4:2:0 each luma block covers a quarter of the chroma block: for k = 3 this is (64 +
      // 8) / 2 = 36, which is row 4, column 4.
      const size_t chromaStart = (k / lumaAcross_ * kBlockArea + k % lumaAcross_ * kBlockSide) / 2;
      for (size_t i = 0; i < kBlockArea; ++i) {
        const size_t row = i / kBlockSide;
        const size_t column = i % kBlockSide;
        const size_t chroma =
            lumaAcross_ == 1 ? i : chromaStart + row / 2 * kBlockSide + column / 2;
        pixels_[k][i] = JpegYCbCrToRgb(luma_[k][i], cb_[chroma], cr_[chroma]);
      }
    }
  }

  void TakeRestartMarker() {
    // Reads ahead on a copy, so that without a marker the decoder goes on exactly where it was.
    ByteReader ahead = in_;
    if (ahead.U8() != kMarkerPrefix || !IsRestartMarker(ahead.U8())) return;
    in_ = ahead;
    // Drops the padding bits left in the last byte; the predictors start again from zero.
    bitsUsed_ = kBitsPerByte;
    predictors_ = {};
  }

  const JpegImage& image_;
  JpegBlockSink& out_;
  ByteReader in_;
  uint8_t byte_ = 0;
  int bitsUsed_ = kBitsPerByte;
  size_t lumaAcross_;  // Luma blocks along each side of a coded unit.
  Predictors predictors_;
  std::array<Block, kMaxLumaBlocks> luma_{};
  Block cb_{};
  Block cr_{};
  std::array<JpegPixelBlock, kMaxLumaBlocks> pixels_{};
};

}  // namespace

PixelSize JpegBlockInside(size_t x, size_t y, PixelSize size) {
  // This test comes first because the unsigned subtractions below would wrap. In an output of 100
  // x 50 the block at (96, 48) has 4 x 2 pixels inside.
  if (x >= size.width || y >= size.height) return {};
  return {static_cast<uint32_t>(std::min(kBlockSide, size.width - x)),
          static_cast<uint32_t>(std::min(kBlockSide, size.height - y))};
}

bool JpegDecodeMcuRows(const JpegImage& image, JpegBlockSink& out) {
  if (image.layout == JpegLayout::Unsupported) return true;
  return JpegScanDecoder(image, out).JpegDecodeMcuRows();
}

}  // namespace qx
