/*
 * Allocates pictures and fills them from BMP or JPEG files, choosing the decoder by the file's
 * signature.
 */
#include "runtime/imaging/picture.h"

#include "runtime/imaging/bmp.h"
#include "runtime/imaging/jpeg_logo.h"

namespace qx {

Result<Picture> Picture::Allocate(PixelSize size) {
  if (size.Area() >= kPixelCountLimit) return Failure{EFI_UNSUPPORTED};
  // An empty picture needs no memory, so it cannot fail for lack of it.
  if (size.Area() == 0) return Picture({}, size);
  Buffer pixels = Buffer::Allocate(size.Area() * sizeof(Pixel));
  if (!pixels) return Failure{EFI_OUT_OF_RESOURCES};
  return Picture(std::move(pixels), size);
}

Result<Picture> ConvertBmpToGopBlt(ByteView file) {
  const auto image = ParseBmp(file);
  if (!image) return Failure{EFI_UNSUPPORTED};
  auto picture = Picture::Allocate(image->size);
  // A failed allocation skips the decoding and is returned with its own status.
  if (picture && !DecodeBmp(*image, picture->View())) return Failure{EFI_UNSUPPORTED};
  return picture;
}

Result<Picture> DecodeLogoFile(ByteView file) {
  return HasBmpSignature(file) ? ConvertBmpToGopBlt(file) : DecodeJpegToGopBlt(file);
}

}  // namespace qx
