#include "core/boot/legacy/device_group.h"

#include <algorithm>

#include "runtime/byte_reader.h"
#include "runtime/byte_writer.h"

namespace qx {
namespace {

// A group's length counts its own field and the entries.
constexpr size_t kLengthFieldSize = sizeof(uint16_t);

}  // namespace

bool LEGACY_DEVICE_GROUP::Contains(uint16_t entry) const {
  return std::ranges::find(entries, entry) != entries.end();
}

std::optional<LEGACY_DEVICE_GROUP> ParseLegacyGroup(ByteView order, size_t offset) {
  ByteReader in(order, offset);
  const uint32_t deviceType = in.U32();
  const uint16_t length = in.U16();
  if (length < kLengthFieldSize) return std::nullopt;
  const ByteView entries = in.Bytes(length - kLengthFieldSize);
  if (!in.Ok()) return std::nullopt;
  return LEGACY_DEVICE_GROUP{deviceType, ElementsFrom<uint16_t>(entries), offset, in.Position()};
}

LegacyGroupList ParseLegacyGroups(ByteView order) {
  LegacyGroupList list;
  for (size_t offset = 0; offset < order.size(); offset = list.groups.back().end) {
    auto group = ParseLegacyGroup(order, offset);
    list.damaged = !group;
    if (list.damaged) break;
    list.groups.push_back(std::move(*group));
  }
  return list;
}

size_t AppendLegacyGroup(Bytes& order, const LEGACY_DEVICE_GROUP& group) {
  const size_t offset = order.size();
  const ByteView entries = BytesOfElements(group.entries);
  order = ByteWriter()
              .Append(order)
              .U32(group.deviceType)
              .U16(static_cast<uint16_t>(kLengthFieldSize + entries.size()))
              .Append(entries)
              .Take();
  return offset;
}

void StoreLegacyEntries(ByteSpan order, const LEGACY_DEVICE_GROUP& group) {
  CopyBytes(order.subspan(group.offset + LEGACY_DEVICE_GROUP::kEntriesOffset),
            BytesOfElements(group.entries));
}

}  // namespace qx
