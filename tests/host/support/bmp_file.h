// BMP files for the readers' tests: a header of any of its versions, a colour table and the rows.
#pragma once

#include <vector>

#include "runtime/byte_writer.h"

namespace qx::fake {

// The header's size is its first field, after the file's own 14 bytes.
inline constexpr size_t kBmpInfoSizeOffset = 14;
inline constexpr uint32_t kBmpInfoSize = 40;
// The versions that today's writers use add colour masks and a colour space.
inline constexpr uint32_t kBmpV4InfoSize = 108;
inline constexpr uint32_t kBmpV5InfoSize = 124;

// What a larger header adds is filled with bytes that make no colour of the table.
inline Bytes BmpFile(uint32_t width, uint32_t height, uint16_t bits,
                     const std::vector<uint32_t>& palette, const Bytes& rows,
                     uint32_t infoSize = kBmpInfoSize) {
  constexpr uint8_t kFiller = 0x5A;
  const auto rowsOffset = static_cast<uint32_t>(kBmpInfoSizeOffset + infoSize + 4 * palette.size());
  ByteWriter out;
  out.U8('B').U8('M').Zeros(8).U32(rowsOffset).U32(infoSize);
  out.U32(width).U32(height).U16(1).U16(bits).Zeros(24);
  out.Append(Bytes(infoSize - kBmpInfoSize, kFiller));
  return out.Append(BytesOfElements(palette)).Append(rows).Take();
}

}  // namespace qx::fake
