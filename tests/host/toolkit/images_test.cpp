/*
 * Decodes small PNG, BMP and JPEG files made in memory and checks the pixels, the choice of
 * decoder and what is refused. JPEG results are also held against DecodeJpegToGopBlt, which
 * accepts some files that DecodeImage does not. The image manager tests then look pictures up by
 * path and by GUID, and the last test draws pictures on elements and reads the screen.
 */
#include <png.h>

#include "runtime/imaging/bmp.h"
#include "runtime/imaging/jpeg_logo.h"
#include "tests/host/desktop/desktop_fixture.h"
#include "tests/host/support/bmp_file.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/jpeg_samples.h"
#include "tests/host/support/storage.h"
#include "toolkit/imaging/image_decoder.h"
#include "toolkit/imaging/jpeg_image_decoder.h"

namespace qx {
namespace {

constexpr EFI_GUID kSomeGuid = "0D3C6A52-7B19-4E84-A6F0-52C8B1D97E43"_guid;

Bytes MakePng(Color color, uint32_t width = 2, uint32_t height = 2) {
  const std::vector<Color> pixels(width * height, color);
  png_image image{
      .version = PNG_IMAGE_VERSION, .width = width, .height = height, .format = PNG_FORMAT_BGRA};
  // An upper bound for the encoded size. The write sets `size` to the bytes really used, and the
  // buffer is cut to that.
  Bytes file(PNG_IMAGE_PNG_SIZE_MAX(image));
  size_t size = file.size();
  png_image_write_to_memory(&image, file.data(), &size, false, pixels.data(), 0, nullptr);
  file.resize(size);
  return file;
}

// A failed decoding shows up as a wrong colour in the comparison, not as a null dereference.
Pixel32 FirstPixel(const CBitmap* bitmap) {
  return bitmap ? bitmap->Pixels()[0] : kTransparent;
}

TEST(ImageDecoder, GivesPremultipliedPixels) {
  const auto png = DecodeImage(MakePng(0x80FF4000, 3, 2));
  // Alpha 0x80 is 128 of 255, so red 0xFF becomes 0x80, green 0x40 becomes 0x20, and blue stays 0.
  EXPECT_EQ(FirstPixel(png), 0x80802000);
  EXPECT_EQ(png->GetSize(), (Size{3, 2}));
  EXPECT_FALSE(png->IsOpaque());

  Pixel pixel{.Blue = 1, .Green = 2, .Red = 3};
  Bytes bmp(EncodedBmpSize({1, 1}));
  EncodeBmp({&pixel, {1, 1}}, bmp);
  EXPECT_EQ(FirstPixel(DecodeImage(bmp)), 0xFF030201);
}

// The pages' pictures are read as the logo is: the colours follow the header, whatever its version.
TEST(ImageDecoder, ReadsTheColoursOfABmpAfterItsHeader) {
  const std::vector<uint32_t> palette{0x102030, 0x405060};
  // A BMP stores its bottom row first and pads rows to four bytes. So 1, 0 and two bytes of
  // padding are the bottom row, and 0, 1 is the top one, whose pixels are checked below.
  const Bytes rows{1, 0, 0, 0, 0, 1};
  // The palette follows the header, so a decoder that took one fixed header size would read
  // colours out of the longer header.
  for (const uint32_t infoSize : {fake::kBmpInfoSize, fake::kBmpV5InfoSize}) {
    const auto bitmap = DecodeImage(fake::BmpFile(2, 2, 8, palette, rows, infoSize));
    ASSERT_TRUE(bitmap) << infoSize;
    EXPECT_EQ(bitmap->Pixels()[0], 0xFF102030) << infoSize;
    EXPECT_EQ(bitmap->Pixels()[1], 0xFF405060) << infoSize;
  }
}

TEST(ImageDecoder, IsChosenByTheSignatureWithBmpAsTheLastResort) {
  // JPEG needs the three bytes FF D8 FF, and PNG its first four. Shorter starts, down to an empty
  // one, must be handled without reading past their end.
  const struct {
    Bytes start;
    ImageFormat format;
  } cases[] = {
      {{0xFF, 0xD8, 0xFF, 0xE1}, ImageFormat::Jpeg},
      {{0x89, 'P', 'N', 'G'}, ImageFormat::Png},
      {{'B', 'M'}, ImageFormat::Bmp},
      {{0xFF, 0xD8, 0x00}, ImageFormat::Bmp},
      {{0xFF, 0xD8}, ImageFormat::Bmp},
      {{0x89, 'P', 'N'}, ImageFormat::Bmp},
      {{}, ImageFormat::Bmp},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(CreateImageDecoder(each.start).GetFormat(), each.format) << &each - cases;
  }
}

TEST(ImageDecoder, RefusesWhatIsDamagedOrTooLarge) {
  const Bytes png = MakePng(kWhite, 64, 64);
  // 4 bytes of the pixel stream's own checksum, 4 of its chunk's and 12 of the end chunk. A file
  // cut inside these may still have its pixels whole, so the loop stops before them.
  constexpr size_t kTrailer = 20;  // Checksums and the end chunk, which come after the pixels.
  for (size_t size = 0; size < png.size() - kTrailer; ++size) {
    EXPECT_FALSE(DecodeImage(ByteView(png).first(size))) << size;
  }
  EXPECT_FALSE(DecodeImage(Bytes{0xFF, 0xD8, 0xFF, 0xE1}));
  EXPECT_FALSE(DecodeImage(MakePng(kWhite, CBitmap::kMaxSide + 1, 1)));
  // The file is sound, but its bitmap takes 64 * 64 * 4 = 16,384 bytes, so the allocation is what
  // fails.
  fake::gLargestPoolAllocation = 1000;
  EXPECT_FALSE(DecodeImage(png));
}

// The colours without the alpha; empty for no bitmap.
std::vector<uint32_t> RgbsOf(const CBitmap* bitmap) {
  std::vector<uint32_t> rgbs;
  if (!bitmap) return rgbs;
  for (const Pixel32 pixel : bitmap->Pixels()) rgbs.push_back(WithAlpha(pixel, 0));
  return rgbs;
}

// Reads the blue, green, red and reserved bytes as one number, which matches RgbsOf() as long as
// the reserved byte is 0. The picture is used unchecked, so the file must be one that the logo
// decoder accepts.
std::vector<uint32_t> LogoRgbsOf(const Bytes& file) {
  auto picture = DecodeJpegToGopBlt(file);
  const PixelView view = picture->View();
  return ElementsFrom<uint32_t>(BytesOfElements(std::span(view.pixels, view.size.Area())));
}

TEST(JpegImageDecoder, DecodesJfifFilesLikeTheLogoDecoder) {
  using namespace samples;
  const std::pair<const char*, Bytes> cases[] = {
      {"4:4:4", Jpeg("full_chroma")},
      {"joined tables", WithJoinedTables(Jpeg("full_chroma"))},
      {"a first table of 256 symbols",
       WithLargestFirstTable(WithJoinedTables(Jpeg("full_chroma")))},
      {"4:2:0", Jpeg("quarter_chroma")},
  };
  for (const auto& [name, file] : cases) {
    const Ref<CBitmap> bitmap = DecodeImage(file);
    ASSERT_TRUE(bitmap) << name;
    EXPECT_EQ(bitmap->GetSize(), (Size{int{kJpegWidth}, int{kJpegHeight}})) << name;
    EXPECT_TRUE(bitmap->IsOpaque()) << name;
    EXPECT_EQ(AlphaOf(bitmap->Pixels()[0]), kOpaque) << name;
    EXPECT_LE(WorstJpegError(RgbsOf(bitmap)), 14) << name;
    // Both decoders must agree to the last bit, a stricter demand than the error limit against the
    // sample above.
    EXPECT_EQ(RgbsOf(bitmap), LogoRgbsOf(file)) << name;
  }

  // A narrower frame takes the first coded units, which a 4:2:0 file lays out in the same places.
  const auto whole = RgbsOf(DecodeImage(Jpeg("quarter_chroma")));
  // A 4:2:0 file is coded in units of 16 by 16 pixels, so 20 by 10 needs the first two units and
  // ignores the rest of the data.
  const auto part = RgbsOf(DecodeImage(WithFrameSize(Jpeg("quarter_chroma"), 20, 10)));
  ASSERT_EQ(part.size(), 20u * 10);
  for (size_t y = 0; y < 10; ++y) {
    EXPECT_TRUE(std::equal(part.begin() + y * 20, part.begin() + y * 20 + 20,
                           whole.begin() + y * kJpegWidth))
        << y;
  }
}

TEST(JpegImageDecoder, TakesLessThanTheLogoDecoderButShowsOtherSamplingsBlack) {
  using namespace samples;
  Bytes exif = Jpeg("quarter_chroma");
  // Turns the APP0 marker into APP1, so the file no longer starts with a JFIF segment although its
  // picture data is untouched.
  exif[FindMarker(exif, 0xE0) + 1] = 0xE1;
  for (const Bytes& file : {Jpeg("restarts"), exif}) {
    EXPECT_TRUE(DecodeJpegToGopBlt(file));
    EXPECT_EQ(CreateImageDecoder(file).GetFormat(), ImageFormat::Jpeg);
    EXPECT_FALSE(DecodeImage(file));
  }
  const Ref<CBitmap> black = DecodeImage(Jpeg("half_chroma"));
  ASSERT_TRUE(black);
  EXPECT_EQ(black->GetSize(), (Size{int{kJpegWidth}, int{kJpegHeight}}));
  // The vector is filled with zeros, so black is expected at the picture's full size, not a
  // failure.
  EXPECT_EQ(RgbsOf(black), std::vector<uint32_t>(kJpegWidth * kJpegHeight));
}

TEST(JpegImageDecoder, RefusesDamagedFiles) {
  for (const auto& [name, file] : samples::DamagedJpegs()) {
    EXPECT_FALSE(DecodeImage(file)) << name;
  }
  // A marker that the segment walk would never meet, inside an application segment.
  Bytes hidden = samples::Jpeg("full_chroma");
  const uint8_t restartInterval[] = {0xFF, 0xDD, 0, 4, 0, 1};
  // Goes in right after the two bytes of the start marker. The length of 8 counts its own two
  // bytes and the six of the restart interval segment inserted next, so a walk by lengths steps
  // over them.
  hidden.insert(hidden.begin() + 2, {0xFF, 0xEF, 0, 8});
  hidden.insert(hidden.begin() + 6, std::begin(restartInterval), std::end(restartInterval));
  EXPECT_TRUE(DecodeJpegToGopBlt(hidden));
  EXPECT_FALSE(DecodeImage(hidden));
}

TEST(ImageManager, DecodesOnceAndLooksAgainForWhatWasMissing) {
  fake::Drive& drive = fake::AddUsbDrive();
  drive.files[u"\\invalid.png"] = MakePng(0xFF111111);
  // a.png does not exist yet, so the lookup gives the picture of invalid.png. That answer must not
  // be kept for the path, or the file added next would go unseen.
  EXPECT_EQ(FirstPixel(GetImageByPath("file://a.png")), 0xFF111111);
  drive.files[u"\\a.png"] = MakePng(0xFF222222);
  const auto found = GetImageByPath("file://a.png");
  EXPECT_EQ(FirstPixel(found), 0xFF222222);
  // The same bitmap object, so a picture that was found is not decoded again.
  EXPECT_EQ(GetImageByPath("file://a.png"), found);

  fake::AddFirmwareSection(kSomeGuid, EFI_SECTION_RAW, MakePng(0xFF333333));
  EXPECT_EQ(FirstPixel(GetImageByIdOrGuid(kSomeGuid, 0)), 0xFF333333);
  EXPECT_EQ(GetImageByIdOrGuid(kSomeGuid, 5), GetInvalidImage());
}

TEST(ImageManager, AsksForTheAnimationsFrameByFrame) {
  // Static, because protocol functions are plain function pointers and their lambdas cannot
  // capture. A -1 records a call for a whole picture, another number the frame asked for.
  static std::vector<int> frames;
  static IMAGE_RESOURCE_PROTOCOL provider{
      .GetImage =
          [](const EFI_GUID*, uint16_t, const uint8_t**, size_t*) EFIAPI {
            frames.push_back(-1);
            return EFI_NOT_FOUND;
          },
      .GetImageFrame =
          [](const EFI_GUID*, uint16_t, uint32_t, uint32_t index, const uint8_t**, size_t*) EFIAPI {
            frames.push_back(index);
            return EFI_NOT_FOUND;
          }};
  InstallProtocol(provider);
  // 2400 is asked for as frame 15, counting from 2385, and 2415 starts again at frame 0. The
  // numbers 2384 and 2445 are asked for as whole pictures.
  for (uint16_t number : {2384, 2400, 2415, 2445}) GetImageByIdOrGuid(kImagePackageGuid, number);
  EXPECT_EQ(frames, (std::vector{-1, 15, 0, -1}));
}

using Images = DesktopTest;

TEST_F(Images, AnElementKeepsItsPixelsAndDrawsNothingForAMissingPicture) {
  CViewElement* first = AddBox(Content(), {0, 0, 1, 1}, kWhite);
  CViewElement* second = AddBox(Content(), {1, 0, 2, 1}, kWhite);
  CViewElement* missing = AddBox(Content(), {2, 0, 3, 1}, kWhite);
  first->SetImageFromPixels(BytesOf(Pixel32{0xFF102030}), kSomeGuid);
  // The GUID is the same as the first element's, yet the pixels must stay apart. Premultiplied
  // black with alpha 128 leaves 255 - 128 = 127 of the white behind it, which is 0x7F.
  second->SetImageFromPixels(BytesOf(Pixel32{0x80000000}), kSomeGuid);
  missing->SetImageById(kImagePackageGuid, 0xFFFF);
  for (CViewElement* element : {first, second, missing}) element->SetDrawImage(true);
  Settle();
  EXPECT_EQ(ScreenAt({0, 0}), 0xFF102030);
  EXPECT_EQ(ScreenAt({1, 0}), 0xFF7F7F7F);
  // A missing picture leaves the background as it is and counts as having no size.
  EXPECT_EQ(ScreenAt({2, 0}), kWhite);
  EXPECT_EQ(missing->GetImageSize(), Size{});
}

}  // namespace
}  // namespace qx
