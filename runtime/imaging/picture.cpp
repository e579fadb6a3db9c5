#include "runtime/imaging/picture.h"

#include "runtime/imaging/bmp.h"
#include "runtime/imaging/jpeg.h"

namespace qx {
namespace {

template <typename Image, typename Decode>
Result<Picture> DecodeIntoPool(const std::optional<Image>& image, Decode decode) {
  if (!image) return Failure{EFI_UNSUPPORTED};
  auto picture = Picture::Allocate(image->size);
  if (picture && !decode(*image, picture->View())) return Failure{EFI_UNSUPPORTED};
  return picture;
}

// A logo of a sampling that the decoder does not know stays black: an error would also take the
// setup prompt off the screen.
bool JpegDecodeLogo(const JpegImage& image, PixelView out) {
  return image.sampling == JpegSampling::Unsupported || JpegDecodeImage(image, out);
}

}  // namespace

Result<Picture> Picture::Allocate(PixelSize size) {
  if (size.Area() >= kPixelCountLimit) return Failure{EFI_UNSUPPORTED};
  if (size.Area() == 0) return Picture({}, size);
  Buffer pixels = Buffer::Allocate(size.Area() * sizeof(Pixel));
  if (!pixels) return Failure{EFI_OUT_OF_RESOURCES};
  return Picture(std::move(pixels), size);
}

Result<Picture> ConvertBmpToGopBlt(ByteView file) {
  return DecodeIntoPool(ParseBmp(file), DecodeBmp);
}

Result<Picture> DecodeJpegToGopBlt(ByteView file) {
  return DecodeIntoPool(JpegParseLogoMarkers(file), JpegDecodeLogo);
}

Result<Picture> DecodeJfifPicture(ByteView file) {
  return DecodeIntoPool(JpegScanMarkers(file), JpegDecodeImage);
}

Result<Picture> DecodeLogoFile(ByteView file) {
  return HasBmpSignature(file) ? ConvertBmpToGopBlt(file) : DecodeJpegToGopBlt(file);
}

}  // namespace qx
