// Turns the entropy-coded data of a JPEG file into pixels, in fixed-point arithmetic.
#include <algorithm>

#include "runtime/byte_reader.h"
#include "runtime/imaging/jpeg.h"
#include "runtime/imaging/jpeg_format.h"

namespace qx {
namespace {

using namespace jpeg;

using Block = std::array<int16_t, kBlockArea>;

constexpr int kFractionBits = 14;
constexpr int kLevelShift = 128;
constexpr uint8_t kEndOfBlock = 0;

// The row-major position of each coefficient, in the order in which they are stored.
constexpr auto kZigzag = [] {
  std::array<uint8_t, kBlockArea> order{};
  size_t next = 0;
  for (size_t diagonal = 0; next < kBlockArea; ++diagonal) {
    for (size_t step = 0; step <= diagonal; ++step) {
      const size_t row = diagonal % 2 == 0 ? diagonal - step : step;
      const size_t column = diagonal - row;
      if (row < kBlockSide && column < kBlockSide) order[next++] = row * kBlockSide + column;
    }
  }
  return order;
}();

// Damaged data can overflow the product, which then wraps.
int32_t Scale(int32_t value, uint32_t factor) {
  return static_cast<int32_t>(static_cast<uint32_t>(value) * factor) >> kFractionBits;
}

void JpegInverseDct8(int16_t* values, size_t stride) {
  constexpr uint32_t kHalfRootTwo = 11585;
  constexpr uint32_t kSecant8[] = {8867, 21407};                // 1 / (2 cos(k pi / 8)), k odd.
  constexpr uint32_t kSecant16[] = {8352, 9852, 14745, 41990};  // 1 / (2 cos(k pi / 16)), k odd.
  const auto x = [=](size_t i) -> int16_t& { return values[i * stride]; };

  const int32_t dc = Scale(x(0), kHalfRootTwo);
  const int32_t middle = Scale(x(4), kHalfRootTwo);
  const int32_t evenSum = Scale(x(2) + x(6), kHalfRootTwo);
  const int32_t evenOuter = Scale(x(2) + evenSum, kSecant8[0]);
  const int32_t evenInner = Scale(x(2) - evenSum, kSecant8[1]);
  const int32_t even[] = {dc + middle + evenOuter, dc - middle + evenInner, dc - middle - evenInner,
                          dc + middle - evenOuter};

  const int32_t oddMiddle = Scale(x(3) + x(5), kHalfRootTwo);
  const int32_t oddSum = Scale(x(1) + x(3) + x(5) + x(7), kHalfRootTwo);
  const int32_t oddOuter = Scale(x(1) + x(3) + oddSum, kSecant8[0]);
  const int32_t oddInner = Scale(x(1) + x(3) - oddSum, kSecant8[1]);
  const int32_t odd[] = {x(1) + oddMiddle + oddOuter, x(1) - oddMiddle + oddInner,
                         x(1) - oddMiddle - oddInner, x(1) + oddMiddle - oddOuter};

  for (size_t i = 0; i < kBlockSide / 2; ++i) {
    const int32_t weighted = Scale(odd[i], kSecant16[i]);
    x(i) = static_cast<int16_t>((even[i] + weighted) >> 1);
    x(kBlockSide - 1 - i) = static_cast<int16_t>((even[i] - weighted) >> 1);
  }
}

class EntropyReader {
 public:
  struct Coded {
    uint8_t symbol;
    int value;
  };

  explicit EntropyReader(ByteView data) : in_(data) {}

  bool Ok() const { return in_.Ok(); }
  void Fail() { in_.Fail(); }

  // The symbol's low four bits say how many bits of value follow it.
  Coded JpegDecodeValue(const JpegHuffmanDefinition& table) {
    const uint8_t symbol = ReadSymbol(table);
    const int size = symbol & 0x0F;
    int value = 0;
    for (int i = 0; i < size; ++i) value = value << 1 | JpegReadBit();
    if (size > 0 && value >> (size - 1) == 0) value -= (1 << size) - 1;
    return {symbol, value};
  }

  bool TakeRestartMarker() {
    ByteReader ahead = in_;
    if (ahead.U8() != kMarkerPrefix || !IsRestartMarker(ahead.U8())) return false;
    in_ = ahead;
    bitsLeft_ = 0;
    return true;
  }

 private:
  int JpegReadBit() {
    if (bitsLeft_ == 0) {
      byte_ = in_.U8();
      // A zero behind the prefix makes it data; a marker is passed over.
      if (byte_ == kMarkerPrefix && in_.U8() != 0) byte_ = in_.U8();
      bitsLeft_ = 8;
    }
    return byte_ >> --bitsLeft_ & 1;
  }

  // The codes of one length are consecutive numbers, so the counts alone locate a symbol.
  uint8_t ReadSymbol(const JpegHuffmanDefinition& table) {
    size_t rank = 0;
    size_t shorter = 0;
    for (const uint8_t count : table.counts) {
      rank = rank << 1 | JpegReadBit();
      if (rank < count) return table.symbols[shorter + rank];
      rank -= count;
      shorter += count;
    }
    Fail();
    return kEndOfBlock;
  }

  ByteReader in_;
  uint8_t byte_ = 0;
  int bitsLeft_ = 0;
};

class ScanDecoder {
 public:
  ScanDecoder(const JpegImage& image, PixelView out)
      : image_(image),
        out_(out),
        in_(image.entropyData),
        lumaAcross_(image.sampling == JpegSampling::QuarterChroma ? 2 : 1) {}

  bool JpegDecodeScan() {
    const size_t side = lumaAcross_ * kBlockSide;
    size_t decoded = 0;
    for (size_t y = 0; y < out_.size.height; y += side) {
      for (size_t x = 0; x < out_.size.width; x += side) {
        JpegDecodeMcu();
        if (!in_.Ok()) return false;
        StoreMcu(x, y);
        ++decoded;
        const bool restartDue = image_.restartInterval && decoded % image_.restartInterval == 0;
        if (restartDue && in_.TakeRestartMarker()) predictors_ = {};
      }
    }
    return true;
  }

 private:
  struct Predictors {
    int16_t y = 0;
    int16_t cb = 0;
    int16_t cr = 0;
  };

  void JpegDecodeMcu() {
    for (size_t i = 0; i < lumaAcross_ * lumaAcross_; ++i) {
      JpegDecodeBlock(image_.luma, predictors_.y, luma_[i]);
    }
    JpegDecodeBlock(image_.chroma, predictors_.cb, cb_);
    JpegDecodeBlock(image_.chroma, predictors_.cr, cr_);
  }

  void JpegDecodeBlock(const JpegComponentTables& tables, int16_t& predictor, Block& block) {
    const auto store = [&](size_t k, int value) {
      block[kZigzag[k]] = static_cast<int16_t>(value * tables.quantisation[k]);
    };
    block.fill(0);
    predictor = static_cast<int16_t>(predictor + in_.JpegDecodeValue(tables.dc).value);
    store(0, predictor);
    for (size_t k = 1; k < kBlockArea; ++k) {
      const auto [symbol, value] = in_.JpegDecodeValue(tables.ac);
      if (symbol == kEndOfBlock) break;
      k += symbol >> 4;
      if (k >= kBlockArea) return in_.Fail();
      store(k, value);
    }
    for (size_t row = 0; row < kBlockSide; ++row) JpegInverseDct8(&block[row * kBlockSide], 1);
    for (size_t column = 0; column < kBlockSide; ++column) {
      JpegInverseDct8(&block[column], kBlockSide);
    }
  }

  // Each luma block with the chroma samples that cover it.
  void StoreMcu(size_t left, size_t top) {
    for (size_t i = 0; i < lumaAcross_ * lumaAcross_; ++i) {
      const size_t across = i % lumaAcross_;
      const size_t down = i / lumaAcross_;
      JpegStoreBlock(left + across * kBlockSide, top + down * kBlockSide, MakePixels(i));
    }
  }

  std::array<Pixel, kBlockArea> MakePixels(size_t lumaBlock) const {
    const size_t across = lumaBlock % lumaAcross_;
    const size_t down = lumaBlock / lumaAcross_;
    const size_t chromaStart = (down * kBlockSide * kBlockSide + across * kBlockSide) / lumaAcross_;
    std::array<Pixel, kBlockArea> pixels;
    for (size_t i = 0; i < kBlockArea; ++i) {
      const size_t row = i / kBlockSide;
      const size_t column = i % kBlockSide;
      const size_t chroma = chromaStart + row / lumaAcross_ * kBlockSide + column / lumaAcross_;
      pixels[i] = JpegYCbCrToRgb(luma_[lumaBlock][i] + kLevelShift, cb_[chroma], cr_[chroma]);
    }
    return pixels;
  }

  // Leaves out what lies past the picture's right or bottom edge.
  void JpegStoreBlock(size_t left, size_t top, const std::array<Pixel, kBlockArea>& pixels) {
    if (left >= out_.size.width || top >= out_.size.height) return;
    const size_t rows = std::min(kBlockSide, out_.size.height - top);
    const size_t columns = std::min(kBlockSide, out_.size.width - left);
    for (size_t y = 0; y < rows; ++y) {
      std::copy_n(&pixels[y * kBlockSide], columns, &out_.Row(top + y)[left]);
    }
  }

  const JpegImage& image_;
  PixelView out_;
  EntropyReader in_;
  size_t lumaAcross_;  // Luma blocks along each side of a coded unit.
  Predictors predictors_;
  std::array<Block, 4> luma_;
  Block cb_;
  Block cr_;
};

}  // namespace

bool JpegDecodeImage(const JpegImage& image, PixelView out) {
  if (image.sampling == JpegSampling::Unsupported || image.luma.quantisation.empty() ||
      image.chroma.quantisation.empty()) {
    return false;
  }
  return ScanDecoder(image, out).JpegDecodeScan();
}

Pixel JpegYCbCrToRgb(int y, int cb, int cr) {
  constexpr int kRedFromCr = 23400;
  constexpr int kGreenFromCb = 5638;
  constexpr int kGreenFromCr = 11700;
  constexpr int kBlueFromCb = 28190;
  const auto channel = [y](int offset) {
    return static_cast<uint8_t>(std::clamp(y + (offset >> kFractionBits), 0, UINT8_MAX));
  };
  return {channel(kBlueFromCb * cb + (kGreenFromCb * cb >> 3)),
          channel(-kGreenFromCb * cb - kGreenFromCr * cr), channel(kRedFromCr * cr), 0};
}

}  // namespace qx
