// Block copies and fills. They carry every frame that is drawn, so they move eight words a turn
// through the general registers: under emulation that beats both `rep movsb` and SSE, and on a real
// processor it is quick enough.

#include <cstdint>
#include <cstring>

namespace {

using Word [[gnu::may_alias, gnu::aligned(1)]] = uint64_t;

constexpr size_t kWordsPerTurn = 8;
constexpr size_t kTurnSize = kWordsPerTurn * sizeof(Word);

Word& WordAt(uint8_t* bytes) {
  return *reinterpret_cast<Word*>(bytes);
}

uint64_t WordAt(const uint8_t* bytes) {
  return *reinterpret_cast<const Word*>(bytes);
}

void CopyUpwards(uint8_t* to, const uint8_t* from, size_t size) {
  for (; size >= kTurnSize; size -= kTurnSize, to += kTurnSize, from += kTurnSize) {
#pragma GCC unroll kWordsPerTurn
    for (size_t at = 0; at < kTurnSize; at += sizeof(Word)) WordAt(to + at) = WordAt(from + at);
  }
  size_t at = 0;
  for (; at + sizeof(Word) <= size; at += sizeof(Word)) WordAt(to + at) = WordAt(from + at);
  for (; at < size; ++at) to[at] = from[at];
}

void CopyDownwards(uint8_t* to, const uint8_t* from, size_t size) {
  for (; size >= kTurnSize; size -= kTurnSize) {
#pragma GCC unroll kWordsPerTurn
    for (size_t back = sizeof(Word); back <= kTurnSize; back += sizeof(Word))
      WordAt(to + size - back) = WordAt(from + size - back);
  }
  for (; size > 0; --size) to[size - 1] = from[size - 1];
}

}  // namespace

extern "C" {

void* memcpy(void* to, const void* from, size_t size) noexcept {
  CopyUpwards(static_cast<uint8_t*>(to), static_cast<const uint8_t*>(from), size);
  return to;
}

void* memmove(void* to, const void* from, size_t size) noexcept {
  const bool overwritesUnread =
      reinterpret_cast<uintptr_t>(to) - reinterpret_cast<uintptr_t>(from) < size;
  const auto copy = overwritesUnread ? CopyDownwards : CopyUpwards;
  copy(static_cast<uint8_t*>(to), static_cast<const uint8_t*>(from), size);
  return to;
}

void* memset(void* block, int value, size_t size) noexcept {
  constexpr uint64_t kOneInEachByte = 0x0101010101010101;
  const auto byte = static_cast<uint8_t>(value);
  const uint64_t word = byte * kOneInEachByte;
  auto* to = static_cast<uint8_t*>(block);
  for (; size >= kTurnSize; size -= kTurnSize, to += kTurnSize) {
#pragma GCC unroll kWordsPerTurn
    for (size_t at = 0; at < kTurnSize; at += sizeof(Word)) WordAt(to + at) = word;
  }
  size_t at = 0;
  for (; at + sizeof(Word) <= size; at += sizeof(Word)) WordAt(to + at) = word;
  for (; at < size; ++at) to[at] = byte;
  return block;
}

}  // extern "C"
