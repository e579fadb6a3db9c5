#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/byte_writer.h"
#include "runtime/imaging/bmp.h"
#include "runtime/imaging/jpeg_logo.h"
#include "runtime/imaging/jpeg_pixels.h"
#include "runtime/imaging/picture.h"
#include "tests/host/support/bmp_file.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/jpeg_samples.h"

namespace qx {
namespace {

using Rgbs = std::vector<uint32_t>;

Rgbs RgbsOf(PixelView view) {
  return ElementsFrom<uint32_t>(BytesOfElements(std::span(view.pixels, view.size.Area())));
}

Bytes Bmp(uint32_t width, uint32_t height, uint16_t bits, const Rgbs& palette, const Bytes& rows) {
  return fake::BmpFile(width, height, bits, palette, rows);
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

// Today's writers give 1, 4 and 8 bit pictures the larger headers; their colours follow them.
TEST(Bmp, TheColoursFollowTheHeaderOfEachVersion) {
  const Rgbs palette{0x102030, 0x405060, 0x708090};
  const Rgbs expected{0x102030, 0x405060, 0x708090, 0x708090, 0x405060, 0x102030};
  const struct {
    uint16_t bits;
    Bytes rows;  // Bottom-up.
  } pictures[] = {{4, {0x21, 0x00, 0, 0, 0x01, 0x20}}, {8, {2, 1, 0, 0, 0, 1, 2}}};
  for (const auto& [bits, rows] : pictures) {
    for (const uint32_t infoSize :
         {fake::kBmpInfoSize, fake::kBmpV4InfoSize, fake::kBmpV5InfoSize}) {
      auto picture = DecodeLogoFile(fake::BmpFile(3, 2, bits, palette, rows, infoSize));
      ASSERT_TRUE(picture) << bits << " bits, header " << infoSize;
      EXPECT_EQ(RgbsOf(picture->View()), expected) << bits << " bits, header " << infoSize;
    }
  }
  // A header that claims more than the file holds leaves the table no room beyond the rows, where
  // these colours are not found.
  Bytes claiming = fake::BmpFile(3, 2, 8, palette, {2, 1, 0, 0, 0, 1, 2});
  claiming[fake::kBmpInfoSizeOffset] = 0xF0;
  EXPECT_EQ(DecodeLogoFile(claiming).Status(), EFI_UNSUPPORTED);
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

using namespace samples;

Rgbs LogoPixels(const Bytes& file) {
  auto picture = DecodeJpegToGopBlt(file);
  return picture ? RgbsOf(picture->View()) : Rgbs{};
}

TEST(Jpeg, HuffmanRowsFollowTheCanonicalOrder) {
  // The luminance DC table that most encoders write: its class and id, the counts of codes of each
  // length, and the symbols.
  Bytes definition{0x00, 0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
  for (uint8_t symbol = 0; symbol < 12; ++symbol) definition.push_back(symbol);
  const std::vector<JpegHuffmanRow> expected{{2, 0b00, 0},
                                             {3, 0b010, 1},
                                             {3, 0b011, 2},
                                             {3, 0b100, 3},
                                             {3, 0b101, 4},
                                             {3, 0b110, 5},
                                             {4, 0b1110, 6},
                                             {5, 0b11110, 7},
                                             {6, 0b111110, 8},
                                             {7, 0b1111110, 9},
                                             {8, 0b11111110, 10},
                                             {9, 0b111111110, 11},
                                             {kJpegEndRowLength, 0, 0}};
  JpegHuffmanTable table;
  EXPECT_EQ(JpegBuildHuffmanTable(table.rows, definition), 3 * expected.size());
  EXPECT_EQ(std::vector(table.rows.begin(), table.rows.begin() + expected.size()), expected);

  // Nothing is written for a definition cut short or a table without room for the end row.
  std::vector<JpegHuffmanRow> small(expected.size() - 1, expected.back());
  const std::vector<JpegHuffmanRow> untouched = small;
  EXPECT_EQ(JpegBuildHuffmanTable(small, definition), 0u);
  EXPECT_EQ(small, untouched);
  for (const size_t size : {size_t{0}, size_t{10}, definition.size() - 1}) {
    EXPECT_EQ(JpegBuildHuffmanTable(table.rows, ByteView(definition).first(size)), 0u) << size;
  }
}

TEST(Jpeg, LogoDecodesBothSamplingsAndRestarts) {
  Bytes notJfif = Jpeg("quarter_chroma");
  notJfif[FindMarker(notJfif, 0xE0) + 1] = 0xE1;
  const std::pair<const char*, Bytes> cases[] = {
      {"4:4:4", Jpeg("full_chroma")},
      {"joined tables", WithJoinedTables(Jpeg("full_chroma"))},
      {"a first table of 256 symbols",
       WithLargestFirstTable(WithJoinedTables(Jpeg("full_chroma")))},
      {"4:2:0", Jpeg("quarter_chroma")},
      {"restarts", Jpeg("restarts")},
      {"no JFIF header", notJfif},
  };
  for (const auto& [name, file] : cases) {
    auto picture = DecodeLogoFile(file);
    ASSERT_TRUE(picture) << name;
    ASSERT_EQ(picture->Size(), (PixelSize{kJpegWidth, kJpegHeight})) << name;
    EXPECT_LE(WorstJpegError(RgbsOf(picture->View())), 14) << name;
  }
  EXPECT_EQ(LogoPixels(Jpeg("restarts")), LogoPixels(Jpeg("quarter_chroma")));

  // A sampling that the decoder does not know leaves the logo black, at its size.
  EXPECT_EQ(LogoPixels(Jpeg("half_chroma")), Rgbs(kJpegWidth * kJpegHeight));
}

TEST(Jpeg, ColourConversionKeepsEachChannelInRange) {
  const struct {
    int y, cb, cr;
    uint32_t rgb;
  } cases[] = {
      {128, 0, 0, 0x808080},
      {100, 50, 127, 0xFF00BC},
      {255, 0, 127, 0xFFA4FF},
      {-40, -128, 0, 0x000400},
  };
  for (const auto& [y, cb, cr, rgb] : cases) EXPECT_EQ(JpegYCbCrToRgb(y, cb, cr), rgb) << y;
}

// A narrower frame takes the first coded units, which a 4:2:0 file lays out in the same places,
// with and without compaction.
TEST(Jpeg, LogoIsCutFromItsUnitsOfSixteenPixels) {
  const Rgbs whole = LogoPixels(Jpeg("quarter_chroma"));
  for (const PixelSize size : {PixelSize{32, 16}, PixelSize{20, 10}, PixelSize{16, 3}}) {
    auto picture =
        DecodeJpegToGopBlt(WithFrameSize(Jpeg("quarter_chroma"), size.width, size.height));
    ASSERT_TRUE(picture) << size.width;
    ASSERT_EQ(picture->Size(), size);
    for (uint32_t y = 0; y < size.height; ++y) {
      EXPECT_EQ(RgbsOf({picture->View().Row(y).data(), {size.width, 1}}),
                Rgbs(whole.begin() + y * kJpegWidth, whole.begin() + y * kJpegWidth + size.width))
          << size.width << " " << y;
    }
  }
  const Bytes file = WithFrameSize(Jpeg("quarter_chroma"), 20, 10);
  fake::gFailingPoolAllocationSize = 20 * 10 * sizeof(Pixel);
  EXPECT_EQ(DecodeJpegToGopBlt(file).Status(), EFI_OUT_OF_RESOURCES);
  fake::gFailingPoolAllocationSize = 0;
  EXPECT_EQ(DecodeJpegToGopBlt(WithFrameSize(file, 0x8000, 0x8000)).Status(), EFI_UNSUPPORTED);
}

TEST(Jpeg, LogoRefusesDamagedFiles) {
  for (const auto& [name, file] : DamagedJpegs()) {
    EXPECT_EQ(DecodeJpegToGopBlt(file).Status(), EFI_UNSUPPORTED) << name;
  }
}

}  // namespace
}  // namespace qx
