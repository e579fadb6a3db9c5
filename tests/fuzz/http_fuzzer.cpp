// HTTP responses, fed in segments whose sizes the first byte chooses.

#include <cstdlib>

#include "tests/fuzz/heap_pool.h"
#include "update/net/http_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qx::fuzz::UseHeapPool();
  if (size == 0) return 0;
  // Between 1 and 4336 bytes; the added 1 keeps the loop moving when the first byte is 0.
  const size_t segment = data[0] * 17 + 1;
  qx::net::HttpResponseReader reader;
  auto step = qx::net::HttpResponseReader::Step::More;
  for (size_t at = 1; at < size && step == qx::net::HttpResponseReader::Step::More; at += segment)
    step = reader.Take({data + at, std::min(segment, size - at)});
  uint64_t length = 0;
  const qx::Buffer body = reader.TakeBody(length);
  // A body must have a zero byte just past its length, so that it can be read as text.
  if (reader.Received() > reader.Total() || (body && body.data()[length] != 0)) std::abort();
  return 0;
}
