#include "core/variables/snapshot_format.h"

#include "runtime/byte_reader.h"
#include "runtime/byte_writer.h"
#include "runtime/text.h"

namespace qx {
namespace {

#pragma pack(push, 1)
struct RecordHeader {
  uint32_t index;
  uint16_t size;
  EFI_GUID guid;
  char16_t name[40];
};
#pragma pack(pop)
static_assert(sizeof(RecordHeader) == 102);

}  // namespace

std::vector<SNAPSHOT_RECORD> ParseSnapshot(ByteView snapshot) {
  std::vector<SNAPSHOT_RECORD> records;
  ByteReader in(snapshot);
  for (uint32_t count = in.U32(); count > 0; --count) {
    const auto header = in.Record<RecordHeader>();
    const ByteView value = in.Bytes(header.size);
    if (!in.Ok()) break;
    records.push_back({header.index, header.guid, TextFromBytes(BytesOf(header.name)), value});
  }
  return records;
}

Bytes SerializeSnapshot(std::span<const SNAPSHOT_RECORD> records) {
  ByteWriter out;
  out.U32(static_cast<uint32_t>(records.size()));
  for (const SNAPSHOT_RECORD& record : records) {
    alignas(uint32_t)
        RecordHeader header{record.index, static_cast<uint16_t>(record.value.size()), record.guid};
    CopyText(header.name, record.name);
    out.Record(header).Append(record.value.first(header.size));
  }
  return out.Take();
}

}  // namespace qx
