// The format of "LegacyDevOrder": for each legacy boot option a group of BBS table indexes.
#pragma once

#include <optional>
#include <vector>

#include "runtime/variable.h"

namespace qx {

inline constexpr EFI_GUID kLegacyDevOrderGuid = "A56074DB-65FE-45F7-BD21-2D2BDD8E9652"_guid;
inline constexpr VariableId kLegacyDevOrderVariable{u"LegacyDevOrder", kLegacyDevOrderGuid};

// The low byte of an entry is the device's index. A disabled entry has a high byte.
inline constexpr uint16_t kDisabledLegacyEntry = 0xFF00;

constexpr bool IsLegacyEntryEnabled(uint16_t entry) {
  return (entry & kDisabledLegacyEntry) == 0;
}

constexpr uint16_t BbsIndexOf(uint16_t entry) {
  return entry & ~kDisabledLegacyEntry;
}

struct LEGACY_DEVICE_GROUP {
  static constexpr size_t kEntriesOffset = 6;

  uint32_t deviceType = 0;
  std::vector<uint16_t> entries;
  size_t offset = 0;  // Where the group starts and ends in the value that it was read from.
  size_t end = 0;

  bool Contains(uint16_t entry) const;
};

// Nothing for a damaged group: one without a length, or one that runs past the value's end.
std::optional<LEGACY_DEVICE_GROUP> ParseLegacyGroup(ByteView order, size_t offset);

struct LegacyGroupList {
  std::vector<LEGACY_DEVICE_GROUP> groups;  // Those before the first damaged one.
  bool damaged = false;
};
LegacyGroupList ParseLegacyGroups(ByteView order);

// Gives the offset at which the group was put.
size_t AppendLegacyGroup(Bytes& order, const LEGACY_DEVICE_GROUP& group);

// Puts a group's entries back into the value that it was read from.
void StoreLegacyEntries(ByteSpan order, const LEGACY_DEVICE_GROUP& group);

}  // namespace qx
