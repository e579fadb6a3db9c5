#include "core/boot/legacy/device_order.h"

#include <algorithm>

#include "core/boot/legacy/bbs_table.h"
#include "core/boot/legacy/device_names.h"
#include "core/boot/option_changes.h"
#include "core/boot/order_choice.h"
#include "core/strings/hii_strings.h"
#include "core/variables/variable_cache.h"
#include "runtime/byte_writer.h"
#include "runtime/event.h"

namespace qx {
namespace {

constexpr VariableId kGroupCountVariable{u"LegacyDev", kLegacyDevOrderGuid};
constexpr VariableId kCurrentGroupVariable{u"LegacyGroup", kLegacyDevOrderGuid};

// The paths of the devices that the user has disabled, one after the other.
constexpr VariableId kDisabledDevicesVariable{u"DisabledDevs",
                                              "B4909CF3-7B93-4751-9BD8-5BA8220B9BB2"_guid};

// A new order is first collected and then laid out, so that giving up midway changes no option.
struct Assignment {
  BOOT_OPTION* option;
  LEGACY_DEVICE_GROUP group;
};
using Assignments = std::vector<Assignment>;

Bytes LayOut(const Assignments& assignments, size_t minimumSize = 0) {
  Bytes order;
  for (const auto& [option, group] : assignments) {
    option->groupOffset = AppendLegacyGroup(order, group);
  }
  order.resize(std::max(order.size(), minimumSize));
  return order;
}

bool DiffersFromStored(const VariableId& id, const Bytes& value) {
  return ReadVariableAllocated(id).ValueOr({}) != value;
}

// A failure counts only when it loses a change.
EFI_STATUS StoreChange(const VariableId& id, uint32_t attributes, const Bytes& value) {
  const bool changed = DiffersFromStored(id, value);
  const EFI_STATUS status = WriteVariable(id, attributes, value);
  return changed ? status : EFI_SUCCESS;
}

void AnnounceIfChanged(const Bytes& order) {
  if (DiffersFromStored(kLegacyDevOrderVariable, order)) SignalEventByGuid(kBootOrderChangedEvent);
}

void PublishGroupCount(size_t count) {
  WriteVariable(kGroupCountVariable, kVolatileBootVariable, BytesOf(static_cast<uint16_t>(count)));
  WriteVariable(kCurrentGroupVariable, kVolatileBootVariable, BytesOf(uint16_t{0}));
}

// An option may name a device in a second path. The user may have moved that device within its
// group, so any place in the group will do.
bool MatchLegacyGroup(const BOOT_OPTION& option, const LEGACY_DEVICE_GROUP& group,
                      const BbsInfo& bbs) {
  if (group.entries.empty() || group.deviceType != option.BbsDeviceType()) return false;
  const DevicePath first = bbs.PathOf(BbsIndexOf(group.entries.front()));
  if (option.furtherPaths.empty() || first.Empty() || first.Get()->Type == group.deviceType) {
    return true;
  }
  const auto named = DevicePath::Parse(option.furtherPaths);
  return std::ranges::any_of(
      group.entries, [&](uint16_t entry) { return bbs.PathOf(BbsIndexOf(entry)) == named; });
}

// A device without a path cannot be listed, so it stays disabled.
bool IsBbsDeviceListedDisabled(const DevicePath& device) {
  if (device.Empty()) return true;
  const Bytes list = ReadVariableAllocated(kDisabledDevicesVariable).ValueOr({});
  ByteView rest = list;
  while (const auto listed = DevicePath::Parse(rest)) {
    if (*listed == device) return true;
    rest = rest.subspan(listed->AsBytes().size());
  }
  return false;
}

void EnableUnlistedDevices(LEGACY_DEVICE_GROUP& group, const BbsInfo& bbs) {
  for (uint16_t& entry : group.entries) {
    if (IsLegacyEntryEnabled(entry)) continue;
    if (group.deviceType == BBS_EMBED_NETWORK ||
        !IsBbsDeviceListedDisabled(bbs.PathOf(BbsIndexOf(entry)))) {
      entry = BbsIndexOf(entry);
    }
  }
}

void MoveEnabledDevicesFirst(LEGACY_DEVICE_GROUP& group) {
  auto place = group.entries.begin();
  for (uint16_t& entry : group.entries) {
    if (IsLegacyEntryEnabled(entry)) std::swap(*place++, entry);
  }
}

void AdoptDevices(BOOT_OPTION& option, const LEGACY_DEVICE_GROUP& group, const BbsInfo& bbs) {
  option.groupDevices.clear();
  for (const uint16_t entry : group.entries) {
    option.groupDevices.push_back({BbsIndexOf(entry), GetLegacyDeviceName(bbs, BbsIndexOf(entry))});
  }
}

// Each disabled place comes to name one of the devices that the group no longer holds.
void NameDisabledDevices(Assignment& assignment, const BbsInfo& bbs, ByteWriter& disabledPaths) {
  auto& [option, group] = assignment;
  auto place = group.entries.begin();
  for (const LEGACY_DEVICE_ENTRY& device : option->groupDevices) {
    if (group.Contains(device.bbsIndex)) continue;
    place = std::find_if_not(place, group.entries.end(), IsLegacyEntryEnabled);
    if (place == group.entries.end()) return;
    *place++ = device.bbsIndex | kDisabledLegacyEntry;
    if (const DevicePath path = bbs.PathOf(device.bbsIndex); !path.Empty()) {
      disabledPaths.Append(path.AsBytes());
    }
  }
}

}  // namespace

std::optional<uint16_t> gCurrentLegacyOption;

BOOT_OPTION* CurrentLegacyOption() {
  return gCurrentLegacyOption ? FindBootOption(*gCurrentLegacyOption) : nullptr;
}

void SelectLegacyOptionByIndex(size_t index) {
  for (const BOOT_OPTION& option : gBootOptions) {
    if (option.IsLegacy() && index-- == 0) gCurrentLegacyOption = option.number;
  }
}

void ReselectLegacyOption() {
  if (!CurrentLegacyOption()) gCurrentLegacyOption = 0;
  if (const BOOT_OPTION* option = CurrentLegacyOption()) {
    SetVariableCacheRange(variable_index::kLegacyDeviceCount, 0, BytesOf(option->GroupCount()));
  }
}

void RebuildLegacyDevOrder() {
  const auto bbs = GetBbsInfo();
  if (!bbs) return;
  uint32_t attributes = 0;
  const auto stored = ReadVariableAllocated(kLegacyDevOrderVariable, &attributes);
  const OptionOrder storedBootOrder = ReadOptionOrder(kBootOrderVariable);
  if (!stored || storedBootOrder.empty()) return PublishGroupCount(0);

  LegacyGroupList unclaimed = ParseLegacyGroups(*stored);
  Assignments assignments;
  OptionOrder bootOrder;
  for (const uint16_t number : storedBootOrder) {
    BOOT_OPTION* option = FindBootOption(number);
    if (!option) continue;
    if (option->IsLegacy()) {
      const auto group = std::ranges::find_if(unclaimed.groups, [&](const auto& candidate) {
        return MatchLegacyGroup(*option, candidate, *bbs);
      });
      if (group == unclaimed.groups.end() && unclaimed.damaged) return;
      if (group == unclaimed.groups.end()) continue;
      assignments.push_back({option, std::move(*group)});
      unclaimed.groups.erase(group);
    }
    bootOrder.push_back(number);
  }

  for (auto& [option, group] : assignments) {
    EnableUnlistedDevices(group, *bbs);
    MoveEnabledDevicesFirst(group);
    AdoptDevices(*option, group, *bbs);
  }
  WriteVariable(kLegacyDevOrderVariable, attributes, LayOut(assignments));
  WriteOptionOrder(kBootOrderVariable, bootOrder);
  PublishGroupCount(assignments.size());
}

void ApplyDefaultLegacyDevOrder(ByteView defaults) {
  const OptionOrder bootOrder = ReadOptionOrder(kBootOrderVariable);
  if (!LocateLegacyBios() || bootOrder.empty()) return;

  const LegacyGroupList list = ParseLegacyGroups(defaults);
  Assignments assignments;
  for (const uint16_t number : bootOrder) {
    BOOT_OPTION* option = FindBootOption(number);
    if (!option) return;
    if (option->groupDevices.empty()) continue;
    const auto group = std::ranges::find_if(list.groups, [option](const auto& candidate) {
      return candidate.deviceType == option->BbsDeviceType() &&
             candidate.Contains(option->groupDevices.front().bbsIndex);
    });
    if (group == list.groups.end() && list.damaged) return;
    // An option that the defaults do not know keeps its present order.
    const auto chosen = group != list.groups.end() ? *group : CachedLegacyGroup(*option);
    if (chosen) assignments.push_back({option, *chosen});
  }

  Bytes order = LayOut(assignments, defaults.size());
  AnnounceIfChanged(order);
  MarkDisabledLegacyDevices(order);
  CacheEntry(gVariableCache, variable_index::kLegacyDevOrder) = std::move(order);
}

EFI_STATUS SaveLegacyDevOrder() {
  const auto bbs = GetBbsInfo();
  const size_t size = GetCachedSetupVariable(variable_index::kLegacyDevOrder).size();
  if (!bbs || size == 0) return EFI_SUCCESS;

  Assignments assignments;
  for (const uint16_t number : ReadOptionOrder(kBootOrderVariable)) {
    BOOT_OPTION* option = FindBootOption(number);
    if (!option || option->groupDevices.empty()) continue;
    const auto group = CachedLegacyGroup(*option);
    if (!group) break;
    assignments.push_back({option, *group});
  }
  // No option has been given a group, so the stored groups are all that is known.
  if (assignments.empty()) return EFI_SUCCESS;
  CacheEntry(gVariableCache, variable_index::kLegacyDevOrder) = LayOut(assignments, size);

  ByteWriter disabledPaths;
  for (Assignment& assignment : assignments) NameDisabledDevices(assignment, *bbs, disabledPaths);
  const Bytes order = LayOut(assignments, size);
  AnnounceIfChanged(order);

  uint32_t attributes = 0;
  if (!ReadVariableAllocated(kLegacyDevOrderVariable, &attributes)) {
    attributes = kStoredRuntimeVariable;
  }
  FirstFailure result;
  result.Note(StoreChange(kLegacyDevOrderVariable, attributes, order));
  result.Note(StoreChange(kDisabledDevicesVariable, kStoredBootVariable, disabledPaths.Take()));
  return result.Status();
}

std::optional<LEGACY_DEVICE_GROUP> CachedLegacyGroup(const BOOT_OPTION& option) {
  return ParseLegacyGroup(GetSetupVariableValue(variable_index::kLegacyDevOrder),
                          option.groupOffset);
}

std::u16string GetLegacyGroupDisplayName(const BOOT_OPTION& option) {
  if (option.groupDevices.empty()) return option.description;
  const auto group = CachedLegacyGroup(option);
  if (!group || group->entries.empty()) return {};

  const uint16_t first = group->entries.front();
  if (!IsLegacyEntryEnabled(first)) return OwnText(StringId::DisabledInBbsOrder);
  const auto device = std::ranges::find(option.groupDevices, first, &LEGACY_DEVICE_ENTRY::bbsIndex);
  return device != option.groupDevices.end() ? device->name : option.description;
}

bool CanBootLegacyOption(const BOOT_OPTION& option) {
  // The stored order counts: the cache may still hold changes that were never saved.
  const auto group = ParseLegacyGroup(ReadVariableAllocated(kLegacyDevOrderVariable).ValueOr({}),
                                      option.groupOffset);
  return group && !group->entries.empty() && IsLegacyEntryEnabled(group->entries.front());
}

}  // namespace qx
