// HID report descriptors and reports, which any USB pointing device supplies. The first two bytes
// give the descriptor's length; the rest after the descriptor is one report.

#include <cstdlib>

#include "board/mouse/hid_report.h"
#include "runtime/byte_reader.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// A field reads within the range of its bits.
void RequireInRange(const qx::HidField& field, qx::ByteView report) {
  const int32_t value = field.Read(report);
  if (field.bitCount == 0 || field.bitCount >= 32) return;
  const int64_t span = int64_t{1} << field.bitCount;
  Require(field.minimum < 0 ? value >= -span / 2 && value < span / 2 : value >= 0 && value < span);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qx::ByteReader in({data, size});
  const uint16_t descriptorSize = in.U16();
  const qx::ByteView descriptor = in.Bytes(descriptorSize);
  if (!in.Ok()) return 0;
  const auto layout = qx::ParsePointerDescriptor(descriptor);
  if (!layout) return 0;
  const auto fields = layout->Fields(in.Rest());
  if (!fields) return 0;
  for (const qx::HidField& field : layout->buttons) RequireInRange(field, *fields);
  for (const qx::HidField* field : {&layout->x, &layout->y, &layout->wheel}) {
    RequireInRange(*field, *fields);
  }
  return 0;
}
