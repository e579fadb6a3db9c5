// Builds a stored record or a frame field by field; the counterpart of ByteReader.
#pragma once

#include <string_view>
#include <utility>

#include "runtime/bytes.h"

namespace qx {

class ByteWriter {
 public:
  ByteWriter& Append(ByteView bytes) {
    const size_t end = bytes_.size();
    CopyBytes(Zeros(bytes.size()).Written().subspan(end), bytes);
    return *this;
  }

  ByteWriter& Zeros(size_t count) {
    bytes_.resize(bytes_.size() + count);
    return *this;
  }

  template <PlainRecord T>
  ByteWriter& Record(const T& record) {
    return Append(BytesOf(record));
  }

  // Little-endian.
  ByteWriter& U8(uint8_t value) { return Record(value); }
  ByteWriter& U16(uint16_t value) { return Record(value); }
  ByteWriter& U32(uint32_t value) { return Record(value); }
  ByteWriter& U64(uint64_t value) { return Record(value); }

  ByteWriter& BigU16(uint16_t value) { return U16(__builtin_bswap16(value)); }
  ByteWriter& BigU32(uint32_t value) { return U32(__builtin_bswap32(value)); }

  // The text and its terminator.
  ByteWriter& Utf16String(std::u16string_view text) { return Append(BytesOfElements(text)).U16(0); }
  ByteWriter& AsciiString(std::string_view text) { return Append(BytesOfElements(text)).U8(0); }

  size_t Size() const { return bytes_.size(); }
  ByteSpan Written() { return bytes_; }
  Bytes Take() { return std::move(bytes_); }

 private:
  Bytes bytes_;
};

}  // namespace qx
