// The toolkit's placeholder picture, which any drive may supply.

#include "toolkit/imaging/image_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qx::DecodeImage({data, size});
  return 0;
}
