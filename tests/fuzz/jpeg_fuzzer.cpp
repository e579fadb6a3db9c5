// JPEG files, read as a logo and as a picture that the toolkit may find on any drive.

#include "runtime/imaging/jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr uint64_t kLargestPicture = 1 << 16;
  for (const auto parse : {qx::JpegParseLogoMarkers, qx::JpegScanMarkers}) {
    const auto image = parse({data, size});
    if (!image || image->size.Area() > kLargestPicture) continue;
    std::vector<qx::Pixel> pixels(image->size.Area());
    qx::JpegDecodeImage(*image, {pixels.data(), image->size});
  }
  return 0;
}
