// The one way to read outside bytes. A read past the end gives zero or nothing and makes Ok()
// false for good, so a parser reads all its fields and checks once.
#pragma once

#include <string>

#include "runtime/bytes.h"
#include "uefi/base.h"

namespace qx {

class ByteReader {
 public:
  explicit ByteReader(ByteView bytes, size_t position = 0) : bytes_(bytes) { Seek(position); }

  bool Ok() const { return ok_; }
  bool AtEnd() const { return Remaining() == 0; }
  size_t Position() const { return position_; }
  size_t Remaining() const { return bytes_.size() - position_; }

  void Fail() {
    ok_ = false;
    position_ = bytes_.size();
  }

  void Seek(size_t position) {
    if (!ok_ || position > bytes_.size()) return Fail();
    position_ = position;
  }

  void Skip(size_t count) { Bytes(count); }

  ByteView Bytes(size_t count) {
    if (count > Remaining()) {
      Fail();
      return {};
    }
    position_ += count;
    return bytes_.subspan(position_ - count, count);
  }

  ByteView Rest() { return Bytes(Remaining()); }

  template <PlainRecord T>
  T Record() {
    T record{};
    const ByteView bytes = Bytes(sizeof record);
    if (!bytes.empty()) std::memcpy(&record, bytes.data(), sizeof record);
    return record;
  }

  // Little-endian.
  uint8_t U8() { return Record<uint8_t>(); }
  uint16_t U16() { return Record<uint16_t>(); }
  uint32_t U24() { return RecordFrom<uint32_t>(Bytes(3)); }
  uint32_t U32() { return Record<uint32_t>(); }
  uint64_t U64() { return Record<uint64_t>(); }
  EFI_GUID Guid() { return Record<EFI_GUID>(); }

  uint16_t BigU16() { return __builtin_bswap16(U16()); }
  uint32_t BigU32() { return __builtin_bswap32(U32()); }

  // A terminated text; the reader fails when the terminator is missing.
  std::u16string Utf16String() { return Terminated<char16_t>(); }
  std::string AsciiString() { return Terminated<char>(); }

 private:
  template <typename Char>
  std::basic_string<Char> Terminated() {
    std::basic_string<Char> text;
    while (const Char next = Record<Char>()) text += next;
    return text;
  }

  ByteView bytes_;
  size_t position_ = 0;
  bool ok_ = true;
};

}  // namespace qx
