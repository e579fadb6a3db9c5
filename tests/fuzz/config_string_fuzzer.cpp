// Other drivers' answers to ExtractConfig. The first byte is the width that was asked for.

#include <cstdlib>

#include "forms/config/config_string.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t width = data[0];
  const std::u16string response(data + 1, data + size);
  for (const auto& value : {qx::ParseBlockResponse(response, width),
                            qx::ParseNameValueResponse(response, u"A", width)}) {
    if (value && value->size() != width) std::abort();
  }
  return 0;
}
