// BMP files: logos and badges, which a board maker or another module supplies.

#include <cstdlib>

#include "runtime/imaging/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto image = qx::ParseBmp({data, size});
  if (!image || image->size.Area() == 0) return 0;
  std::vector<qx::Pixel> pixels(image->size.Area());
  if (!qx::DecodeBmp(*image, {pixels.data(), image->size})) return 0;

  qx::Bytes file(qx::EncodedBmpSize(image->size));
  qx::EncodeBmp({pixels.data(), image->size}, file);
  std::vector<qx::Pixel> again(pixels.size());
  if (!qx::DecodeBmp(qx::ParseBmp(file).value(), {again.data(), image->size}) || again != pixels) {
    std::abort();
  }
  return 0;
}
