#include "runtime/nvar_store.h"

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
std::optional<ByteView> RecordExtent(ByteView image, size_t offset) {
  const uint16_t size = ByteReader(image, offset + kSizeOffset).U16();
  if (size <= kHeaderSize || size == kErasedSize || !FitsInside(offset, size, image.size())) {
    return std::nullopt;
  }
  return image.subspan(offset, size);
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

std::optional<NVAR_RECORD> ParseNvarRecord(ByteView image, size_t offset) {
  const auto whole = RecordExtent(image, offset);
  if (!whole) return std::nullopt;

  NVAR_RECORD record;
  ByteReader header(*whole);
  const uint32_t signature = header.U32();
  header.Skip(sizeof(uint16_t));
  record.next = header.U24();
  record.flags = header.U8();
  const bool linkIsSane = record.next == kNoNext ||
                          (record.next >= whole->size() && record.next <= image.size() - offset);
  if (signature != kSignature || record.flags == kErasedFlags || !linkIsSane) return std::nullopt;

  const auto body = WithoutExtendedHeader(*whole, record.flags);
  if (!body) return std::nullopt;
  ByteReader in(*body, kHeaderSize);
  if (!(record.flags & kDataOnly)) {
    const auto guid = record.flags & kOwnGuid ? in.Guid() : TableGuid(image, in.U8());
    if (!guid) return std::nullopt;
    record.guid = *guid;
    record.name = record.flags & kAsciiName ? AsciiToUnicode(in.AsciiString()) : in.Utf16String();
  }
  record.data = in.Rest();
  if (!in.Ok()) return std::nullopt;
  return record;
}

// Links only lead forwards, so the walk ends.
ByteView NewestValue(ByteView image, size_t offset, NVAR_RECORD record) {
  while (record.next != kNoNext) {
    offset += record.next;
    auto newer = ParseNvarRecord(image, offset);
    if (!newer) break;
    record = std::move(*newer);
  }
  return record.data;
}

}  // namespace

std::optional<ByteView> NvarGetVariable(ByteView image, std::u16string_view name,
                                        const EFI_GUID& guid) {
  // An image that does not begin with a record is no store at all.
  if (!ParseNvarRecord(image, 0)) return std::nullopt;

  size_t offset = 0;
  while (const auto extent = RecordExtent(image, offset)) {
    const auto record = ParseNvarRecord(image, offset);
    if (record && record->IsNamed() && record->guid == guid && record->name == name) {
      return NewestValue(image, offset, *record);
    }
    offset += extent->size();
  }
  return std::nullopt;
}

}  // namespace qx
