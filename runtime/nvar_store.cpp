#include "runtime/nvar_store.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "runtime/byte_reader.h"
#include "runtime/text.h"

namespace qx {
namespace {

constexpr uint32_t kSignature = 0x5241564E;  // "NVAR"
constexpr size_t kSizeOffset = 4;
constexpr size_t kHeaderSize = 10;
constexpr uint16_t kErasedSize = 0xFFFF;
constexpr uint32_t kNoNext = 0xFFFFFF;

constexpr uint8_t kAsciiName = 0x02;
constexpr uint8_t kOwnGuid = 0x04;
constexpr uint8_t kDataOnly = 0x08;
constexpr uint8_t kExtendedHeader = 0x10;
constexpr uint8_t kInUse = 0x80;
constexpr uint8_t kErasedFlags = 0xFF;

constexpr uint8_t kHasChecksum = 0x01;  // In the extended header's first byte.

struct NVAR_RECORD {
  uint8_t flags = 0;
  uint32_t next = kNoNext;
  EFI_GUID guid{};
  std::u16string name;
  ByteView data;

  bool IsNamed() const { return (flags & (kInUse | kDataOnly)) == kInUse; }
};

// The bytes of the record at `offset`, going by its size field alone.
std::optional<ByteView> RecordExtent(const NVAR_STORE& store, size_t offset) {
  const uint16_t size = ByteReader(store.image, offset + kSizeOffset).U16();
  if (size <= kHeaderSize || size == kErasedSize || !FitsInside(offset, size, store.end)) {
    return std::nullopt;
  }
  return store.image.subspan(offset, size);
}

bool ChecksumHolds(ByteView record, uint8_t flags) {
  const ByteView size = record.subspan(kSizeOffset, sizeof(uint16_t));
  const ByteView body = record.subspan(kHeaderSize);
  return std::accumulate(body.begin(), body.end(), uint8_t(flags + size[0] + size[1])) == 0;
}

// The record without its extended header; nothing when that header is damaged.
std::optional<ByteView> WithoutExtendedHeader(ByteView record, uint8_t flags) {
  if (!(flags & kExtendedHeader)) return record;
  const size_t size = RecordFrom<uint16_t>(record.last(sizeof(uint16_t)));
  if (size < sizeof(uint16_t) || size > record.size() - kHeaderSize) return std::nullopt;
  const bool checked = (flags & kInUse) && (record.last(size)[0] & kHasChecksum);
  if (checked && !ChecksumHolds(record, flags)) return std::nullopt;
  return record.first(record.size() - size);
}

// The table grows downwards from the image's end.
std::optional<EFI_GUID> TableGuid(ByteView image, uint8_t index) {
  const size_t distance = (index + 1) * sizeof(EFI_GUID);
  if (distance > image.size()) return std::nullopt;
  return RecordFrom<EFI_GUID>(image.last(distance));
}

std::optional<NVAR_RECORD> ParseNvarRecord(const NVAR_STORE& store, size_t offset) {
  const auto whole = RecordExtent(store, offset);
  if (!whole) return std::nullopt;

  NVAR_RECORD record;
  ByteReader header(*whole);
  const uint32_t signature = header.U32();
  header.Skip(sizeof(uint16_t));
  record.next = header.U24();
  record.flags = header.U8();
  const bool linkIsSane = record.next == kNoNext || (record.next >= whole->size() &&
                                                     record.next <= store.image.size() - offset);
  if (signature != kSignature || record.flags == kErasedFlags || !linkIsSane) return std::nullopt;

  const auto body = WithoutExtendedHeader(*whole, record.flags);
  if (!body) return std::nullopt;
  ByteReader in(*body, kHeaderSize);
  if (!(record.flags & kDataOnly)) {
    const auto guid = record.flags & kOwnGuid ? in.Guid() : TableGuid(store.image, in.U8());
    if (!guid) return std::nullopt;
    record.guid = *guid;
    record.name = record.flags & kAsciiName ? AsciiToUnicode(in.AsciiString()) : in.Utf16String();
  }
  record.data = in.Rest();
  if (!in.Ok()) return std::nullopt;
  return record;
}

bool IsNamedRecord(const NVAR_STORE& store, size_t offset) {
  const auto record = ParseNvarRecord(store, offset);
  return record && record->IsNamed();
}

}  // namespace

NVAR_STORE NvarStoreInit(ByteView image, size_t start) {
  NVAR_STORE store{image, start, image.size()};
  if (const auto found = FirstNvarRecord(store)) {
    store.first = *found;
  } else if (!IsValidNvarRecord(store, start)) {
    store.end = std::min(start, image.size());
  }
  return store;
}

bool IsValidNvarRecord(const NVAR_STORE& store, size_t record) {
  return ParseNvarRecord(store, record).has_value();
}

std::optional<size_t> FirstNvarRecord(const NVAR_STORE& store) {
  if (!IsValidNvarRecord(store, store.first)) return std::nullopt;
  if (IsNamedRecord(store, store.first)) return store.first;
  return NextNvarRecord(store, store.first);
}

std::optional<size_t> NextNvarRecord(const NVAR_STORE& store, size_t record) {
  for (;;) {
    const auto extent = RecordExtent(store, record);
    if (!extent) return std::nullopt;
    record += extent->size();
    if (record >= store.end) return std::nullopt;
    if (IsNamedRecord(store, record)) return record;
  }
}

bool NvarRecordMatches(const NVAR_STORE& store, size_t record, std::u16string_view name,
                       const EFI_GUID& guid) {
  const auto parsed = ParseNvarRecord(store, record);
  return parsed && !(parsed->flags & kDataOnly) && parsed->guid == guid && parsed->name == name;
}

std::optional<size_t> FindNvarRecord(const NVAR_STORE& store, std::u16string_view name,
                                     const EFI_GUID& guid) {
  for (auto record = FirstNvarRecord(store); record; record = NextNvarRecord(store, *record)) {
    if (NvarRecordMatches(store, *record, name, guid)) return record;
  }
  return std::nullopt;
}

// Links only lead forwards, so the walk ends.
std::optional<ByteView> GetNvarRecordData(const NVAR_STORE& store, size_t record) {
  auto current = ParseNvarRecord(store, record);
  if (!current) return std::nullopt;
  while (current->next != kNoNext) {
    record += current->next;
    auto newer = ParseNvarRecord(store, record);
    if (!newer) break;
    current = std::move(newer);
  }
  return current->data;
}

std::optional<ByteView> NvarGetVariable(ByteView image, std::u16string_view name,
                                        const EFI_GUID& guid) {
  const NVAR_STORE store = NvarStoreInit(image);
  const auto record = FindNvarRecord(store, name, guid);
  if (!record) return std::nullopt;
  return GetNvarRecordData(store, *record);
}

}  // namespace qx
