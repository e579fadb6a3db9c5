#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/byte_writer.h"
#include "runtime/imaging/bmp.h"
#include "runtime/imaging/jpeg.h"
#include "runtime/imaging/picture.h"
#include "tests/host/support/firmware.h"

namespace qx {
namespace {

using Rgbs = std::vector<uint32_t>;

Rgbs RgbsOf(PixelView view) {
  return ElementsFrom<uint32_t>(BytesOfElements(std::span(view.pixels, view.size.Area())));
}

Bytes Bmp(uint32_t width, uint32_t height, uint16_t bits, const Rgbs& palette, const Bytes& rows) {
  ByteWriter out;
  out.U8('B').U8('M').Zeros(8).U32(kBmpHeaderSize + 4 * palette.size()).U32(40);
  out.U32(width).U32(height).U16(1).U16(bits).Zeros(24);
  return out.Append(BytesOfElements(palette)).Append(rows).Take();
}

TEST(Bmp, EveryDepthGivesTheRowsTopFirst) {
  const Rgbs palette{0xFF010203, 0x040506};
  const struct {
    uint16_t bits;
    Bytes rows;
  } cases[] = {
      {1, {0b100'11111, 9, 9, 9, 0b011'11111}},
      {4, {0x10, 0x0F, 9, 9, 0x01, 0x1F}},
      {8, {1, 0, 0, 9, 0, 1, 1}},
      {24, {6, 5, 4, 3, 2, 1, 3, 2, 1, 9, 9, 9, 3, 2, 1, 6, 5, 4, 6, 5, 4}},
      {32, {6, 5, 4, 9, 3, 2, 1, 9, 3, 2, 1, 9, 3, 2, 1, 9, 6, 5, 4, 9, 6, 5, 4, 9}},
  };
  for (const auto& [bits, rows] : cases) {
    Bytes file = Bmp(3, 2, bits, palette, rows);
    auto picture = DecodeLogoFile(file);
    ASSERT_TRUE(picture) << bits;
    EXPECT_EQ(RgbsOf(picture->View()),
              (Rgbs{0x010203, 0x040506, 0x040506, 0x040506, 0x010203, 0x010203}))
        << bits;
    file.pop_back();
    EXPECT_EQ(DecodeLogoFile(file).Status(), EFI_UNSUPPORTED) << bits;
  }
}

TEST(Bmp, RefusesWhatItCannotReadSafely) {
  Bytes compressed = Bmp(1, 1, 24, {}, {1, 2, 3});
  compressed[30] = 1;
  for (const Bytes& file : {compressed, Bmp(1, 1, 16, {}, {1, 2}), Bmp(1, 1, 8, {0}, {200}),
                            Bmp(1, -1u, 24, {}, {1, 2, 3}), Bytes{'B', 'M'}}) {
    EXPECT_EQ(ConvertBmpToGopBlt(file).Status(), EFI_UNSUPPORTED);
  }
  EXPECT_TRUE(ConvertBmpToGopBlt(Bmp(0, -1u, 7, {}, {})));

  const Bytes large = Bmp(64, 64, 1, {0, 0}, Bytes(8 * 64));
  fake::gLargestPoolAllocation = 4096;
  EXPECT_EQ(ConvertBmpToGopBlt(large).Status(), EFI_OUT_OF_RESOURCES);
}

TEST(Scaling, InterpolatesAndRepeatsTheEdge) {
  Pixel source[] = {{0, 0, 0, 1}, {200, 0, 0, 1}, {0, 100, 0, 1}, {200, 100, 0, 1}};
  std::vector<Pixel> scaled(16, {0, 0, 0, 0x77});
  ScaleBitmapBilinear({source, {2, 2}}, {scaled.data(), {0, 4}});
  ScaleBitmapBilinear({source, {2, 2}}, {scaled.data(), {4, 4}});
  EXPECT_EQ(RgbsOf({&scaled[4], {4, 1}}), (Rgbs{0x77003200, 0x77003264, 0x770032C8, 0x770032C8}));
  EXPECT_EQ(scaled.back(), (Pixel{200, 100, 0, 0x77}));
}

// The samples all show the same 37 x 21 picture: a grey checker pattern over three ramps.
Bytes Jpeg(const std::string& name) {
  return fake::ReadHostFile(QX_SOURCE_DIR "/tests/fuzz/corpus/jpeg/" + name + ".jpg");
}

int WorstError(PixelView view) {
  int worst = 0;
  for (int y = 0; y < 21; ++y) {
    for (int x = 0; x < 37; ++x) {
      const int grey = (x / 3 + y / 2) % 2 * 40;
      const Pixel pixel = view.Row(y)[x];
      worst = std::max({worst, std::abs(pixel.Red - (20 + 4 * x + grey)),
                        std::abs(pixel.Green - (30 + 7 * y + grey)),
                        std::abs(pixel.Blue - (180 - 3 * x + grey))});
    }
  }
  return worst;
}

size_t FindMarker(const Bytes& file, uint8_t marker) {
  return std::ranges::search(file, Bytes{0xFF, marker}).begin() - file.begin();
}

// The whole segment, marker included.
ByteView Segment(const Bytes& file, size_t at) {
  return ByteView(file).subspan(at, 2 + (file[at + 2] << 8 | file[at + 3]));
}

// Joins the segments of one kind, which follow each other.
Bytes WithOneSegment(Bytes file, uint8_t marker) {
  const size_t first = FindMarker(file, marker);
  for (size_t next; file[(next = first + Segment(file, first).size()) + 1] == marker;) {
    const size_t length = next + Segment(file, next).size() - first - 6;
    file.erase(file.begin() + next, file.begin() + next + 4);
    file[first + 2] = length >> 8;
    file[first + 3] = length;
  }
  return file;
}

TEST(Jpeg, BothReadersDecodeBothSamplings) {
  const Bytes joined = WithOneSegment(WithOneSegment(Jpeg("full_chroma"), 0xDB), 0xC4);
  for (const auto decode : {DecodeJpegToGopBlt, DecodeJfifPicture}) {
    for (const Bytes& file : {Jpeg("full_chroma"), joined, Jpeg("quarter_chroma")}) {
      auto picture = decode(file);
      ASSERT_TRUE(picture);
      ASSERT_EQ(picture->Size(), (PixelSize{37, 21}));
      EXPECT_LE(WorstError(picture->View()), 14);
    }
  }
  EXPECT_EQ(JpegYCbCrToRgb(128, 0, 0), (Pixel{128, 128, 128, 0}));
  EXPECT_EQ(JpegYCbCrToRgb(100, 50, 127), (Pixel{188, 0, 255, 0}));
}

TEST(Jpeg, ALogoMayBeWhatAToolkitPictureMayNot) {
  const Rgbs plain = RgbsOf(DecodeLogoFile(Jpeg("quarter_chroma"))->View());
  Bytes notJfif = Jpeg("quarter_chroma");
  notJfif[FindMarker(notJfif, 0xE0) + 1] = 0xE1;
  for (const auto& [file, logo] : {std::pair{Jpeg("restarts"), plain},
                                   {notJfif, plain},
                                   {Jpeg("half_chroma"), Rgbs(plain.size())}}) {
    auto picture = DecodeLogoFile(file);
    ASSERT_TRUE(picture);
    EXPECT_EQ(RgbsOf(picture->View()), logo);
    EXPECT_EQ(DecodeJfifPicture(file).Status(), EFI_UNSUPPORTED);
  }
}

TEST(Jpeg, DamagedFilesAreRefused) {
  const Bytes good = Jpeg("full_chroma");
  const size_t scan = FindMarker(good, 0xDA);
  const size_t huffman = FindMarker(good, 0xC4);
  const auto twice = [&](uint8_t marker) {
    const ByteView segment = Segment(good, FindMarker(good, marker));
    Bytes file = good;
    file.insert(file.begin() + scan, segment.begin(), segment.end());
    return file;
  };
  const auto changed = [&](size_t at, const Bytes& bytes) {
    Bytes file = good;
    std::ranges::copy(bytes, file.begin() + at);
    return file;
  };
  Bytes longRuns = good;
  const size_t acTable = huffman + Segment(good, huffman).size();
  std::fill_n(&longRuns[acTable + 21], Segment(good, acTable).size() - 21, 0xF1);

  const std::pair<const char*, Bytes> cases[] = {
      {"progressive", Jpeg("progressive")},
      {"a third quantisation table", twice(0xDB)},
      {"a fifth Huffman table", twice(0xC4)},
      {"too many symbols", changed(huffman + 19, {130, 130})},
      {"no scan", changed(scan + 1, {0xD9})},
      {"no such code", changed(scan + 14, {0xFF, 0, 0xFF, 0, 0xFF, 0})},
      {"a run past the block", longRuns},
  };
  for (const auto decode : {DecodeJpegToGopBlt, DecodeJfifPicture}) {
    for (const auto& [name, file] : cases)
      EXPECT_EQ(decode(file).Status(), EFI_UNSUPPORTED) << name;
    for (size_t size = 0; size < good.size() - 2; ++size) {
      EXPECT_FALSE(decode(CopyOf(ByteView(good).first(size)))) << size;
    }
  }
}

}  // namespace
}  // namespace qx
