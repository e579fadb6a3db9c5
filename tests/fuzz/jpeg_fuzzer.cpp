// JPEG files, read by both JPEG decoders: as a power-on logo, and as a picture that the toolkit may
// find on any drive.

#include "runtime/imaging/jpeg_logo.h"
#include "tests/fuzz/heap_pool.h"
#include "toolkit/imaging/jpeg_image_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kLargestPicture = 1 << 20;
  qx::fuzz::UseHeapPool(kLargestPicture);
  const qx::ByteView file(data, size);
  (void)qx::DecodeJpegToGopBlt(file);
  qx::CJpegImageDecoder().OnDecode(file);
  return 0;
}
