// The firmware's habit of answering EFI_BUFFER_TOO_SMALL with the size that it needs.
#pragma once

#include "runtime/bytes.h"
#include "runtime/result.h"

namespace qx {

// Calls `read(size_t* size, void* buffer)` with room for `guess` bytes, and once more when it asks
// for a larger buffer.
template <typename Read>
Result<Bytes> ReadSized(Read read, size_t guess = 0) {
  Bytes bytes(guess);
  size_t size = guess;
  EFI_STATUS status = read(&size, bytes.data());
  if (status == EFI_BUFFER_TOO_SMALL) {
    bytes.resize(size);
    status = read(&size, bytes.data());
  }
  if (EFI_ERROR(status)) return Failure{status};
  if (size < bytes.size()) bytes.resize(size);
  return bytes;
}

}  // namespace qx
