// Names for runs of bytes, and conversions between them and plain records.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

namespace qx {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;
using ByteSpan = std::span<uint8_t>;

template <typename T>
concept PlainRecord = std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>;

template <PlainRecord T>
ByteView BytesOf(const T& record) {
  return {reinterpret_cast<const uint8_t*>(&record), sizeof record};
}

template <PlainRecord T>
ByteSpan WritableBytesOf(T& record) {
  return {reinterpret_cast<uint8_t*>(&record), sizeof record};
}

// The bytes of the elements of a vector, string or span.
template <typename Range>
ByteView BytesOfElements(const Range& range) {
  return {reinterpret_cast<const uint8_t*>(range.data()), range.size() * sizeof *range.data()};
}

inline Bytes CopyOf(ByteView bytes) {
  return {bytes.begin(), bytes.end()};
}

// True when `length` bytes at `offset` lie inside `size` bytes, whatever the operands are.
constexpr bool FitsInside(size_t offset, size_t length, size_t size) {
  return offset <= size && length <= size - offset;
}

// Copies as much as both hold and returns how much that was.
inline size_t CopyBytes(ByteSpan destination, ByteView source) {
  const size_t count = destination.size() < source.size() ? destination.size() : source.size();
  if (count != 0) std::memmove(destination.data(), source.data(), count);
  return count;
}

// The record at the start of `bytes`; what they do not cover is zero.
template <PlainRecord T>
T RecordFrom(ByteView bytes) {
  T record{};
  CopyBytes(WritableBytesOf(record), bytes);
  return record;
}

// Every whole element in `bytes`.
template <PlainRecord T>
std::vector<T> ElementsFrom(ByteView bytes) {
  std::vector<T> elements(bytes.size() / sizeof(T));
  CopyBytes({reinterpret_cast<uint8_t*>(elements.data()), elements.size() * sizeof(T)}, bytes);
  return elements;
}

// Zero when equal; otherwise the first differing byte of `a` minus that of `b`, both signed.
inline int CompareMemory(const void* a, const void* b, size_t length) {
  const auto* left = static_cast<const int8_t*>(a);
  const auto* right = static_cast<const int8_t*>(b);
  for (size_t i = 0; i < length; ++i) {
    if (left[i] != right[i]) return left[i] - right[i];
  }
  return 0;
}

}  // namespace qx
