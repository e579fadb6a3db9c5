// The emulator's flash part, programmed with the common flash interface's command set: block
// erase, and buffered writes of up to kWriteBufferSize bytes. Offsets are from the start of our
// volume, which is the only part of the chip that these functions reach.
#pragma once

#include <optional>

#include "runtime/bytes.h"

namespace qx::flash {

inline constexpr uint64_t kFlashBase = 0xFF000000;
inline constexpr size_t kEraseBlockSize = 0x1000;
inline constexpr size_t kWriteBufferSize = 256;

// Fails when the part reports an error or does not finish in time, and for offsets outside our
// volume. The part is left in read mode either way.
bool EraseBlock(size_t offset);
bool WriteBlock(size_t offset, ByteView data);  // kEraseBlockSize bytes.

// Whether the part, in read mode, holds these bytes at the offset; a multiple of four bytes.
bool Holds(size_t offset, ByteView expected);

}  // namespace qx::flash
