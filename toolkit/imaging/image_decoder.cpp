#include "toolkit/imaging/image_decoder.h"

#include <png.h>

#include "runtime/imaging/bmp.h"
#include "toolkit/imaging/jpeg_image_decoder.h"

namespace qx {
namespace {

constexpr uint8_t kJpegSignature[] = {0xFF, 0xD8, 0xFF};
constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G'};

bool StartsWith(ByteView file, ByteView signature) {
  return file.size() >= signature.size() &&
         std::equal(signature.begin(), signature.end(), file.begin());
}

template <typename Image>
Ref<CBitmap> DecodeOpaque(const std::optional<Image>& image,
                          bool (*decode)(const Image&, PixelView)) {
  Ref<CBitmap> bitmap = image ? AllocatePicture(image->size) : nullptr;
  if (!bitmap || !decode(*image, {reinterpret_cast<Pixel*>(bitmap->Row(0)), image->size})) {
    return nullptr;
  }
  for (Pixel32& pixel : bitmap->Pixels()) pixel = WithAlpha(pixel, kOpaque);
  bitmap->SetOpaque(true);
  return bitmap;
}

void PremultiplyAll(CBitmap& bitmap) {
  bool opaque = true;
  for (Pixel32& pixel : bitmap.Pixels()) {
    if (AlphaOf(pixel) == kOpaque) continue;
    pixel = Premultiply(pixel);
    opaque = false;
  }
  bitmap.SetOpaque(opaque);
}

}  // namespace

Ref<CBitmap> AllocatePicture(PixelSize size) {
  if (size.Area() > kMaxDecodedPixels) return nullptr;
  return CBitmap::Create({static_cast<int>(size.width), static_cast<int>(size.height)});
}

Ref<CBitmap> CBmpImageDecoder::OnDecode(ByteView file) const {
  return DecodeOpaque(ParseBmp(file), DecodeBmp);
}

Ref<CBitmap> CPngImageDecoder::OnDecode(ByteView file) const {
  png_image image{.version = PNG_IMAGE_VERSION};
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return nullptr;
  image.format = PNG_FORMAT_BGRA;
  image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  Ref<CBitmap> bitmap = AllocatePicture({image.width, image.height});
  const bool decoded = bitmap && png_image_finish_read(&image, nullptr, bitmap->Row(0), 0, nullptr);
  png_image_free(&image);
  if (!decoded) return nullptr;
  PremultiplyAll(*bitmap);
  return bitmap;
}

const CImageDecoder& CreateImageDecoder(ByteView file) {
  static constexpr CJpegImageDecoder kJpeg;
  static constexpr CPngImageDecoder kPng;
  static constexpr CBmpImageDecoder kBmp;
  if (StartsWith(file, kJpegSignature)) return kJpeg;
  if (StartsWith(file, kPngSignature)) return kPng;
  return kBmp;
}

}  // namespace qx
