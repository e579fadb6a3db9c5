#include "core/boot/order_choice.h"

#include "core/boot/legacy/device_order.h"
#include "core/boot/option_kind.h"
#include "core/boot/order_rules.h"
#include "core/variables/variable_cache.h"

namespace qx {
namespace {

constexpr size_t kEntrySize = sizeof(uint16_t);

std::optional<size_t> PositionAt(size_t offset, size_t firstOffset, size_t count) {
  if (offset < firstOffset || (offset - firstOffset) % kEntrySize != 0) return std::nullopt;
  const size_t position = (offset - firstOffset) / kEntrySize;
  return position < count ? std::optional(position) : std::nullopt;
}

Result<Bytes> ApplyChoice(const OptionKind& kind, uint16_t choice, size_t offset) {
  OptionOrder order = kind.CachedOrder();
  order.resize(kind.options.size(), kind.marker);
  const auto position = PositionAt(offset, 0, order.size());
  if (!position) return Failure{EFI_INVALID_PARAMETER};
  ApplyOrderChoice(order, *position, choice, kind.marker);
  return CopyOf(BytesOfElements(order));
}

void ApplyDefaultOrder(const OptionKind& kind, ByteView defaults) {
  OptionOrder order = ElementsFrom<uint16_t>(defaults);
  if (!kind.options.empty()) {
    std::erase_if(order, [&kind](uint16_t number) { return !kind.Find(number); });
  }
  kind.SetCachedOrder(order);
}

void MarkDisabledOptions(const OptionKind& kind, ByteSpan value) {
  OptionOrder order = ElementsFrom<uint16_t>(value);
  for (uint16_t& number : order) {
    const BOOT_OPTION* option = kind.Find(number);
    if (option && !option->Active() && !option->Hidden()) number = kind.marker;
  }
  CopyBytes(value, BytesOfElements(order));
}

}  // namespace

Result<Bytes> ApplyBootOrderChoice(uint16_t choice, size_t offset) {
  return ApplyChoice(kBootKind, choice, offset);
}

Result<Bytes> ApplyDriverOrderChoice(uint16_t choice, size_t offset) {
  return ApplyChoice(kDriverKind, choice, offset);
}

Result<Bytes> SetLegacyOrderEntry(uint16_t choice, size_t offset) {
  Bytes order = GetCachedSetupVariable(variable_index::kLegacyDevOrder);
  const BOOT_OPTION* option = CurrentLegacyOption();
  auto group = option ? ParseLegacyGroup(order, option->groupOffset) : std::nullopt;
  if (!group) return Failure{EFI_NOT_FOUND};

  const auto position = PositionAt(offset, group->offset + LEGACY_DEVICE_GROUP::kEntriesOffset,
                                   group->entries.size());
  if (!position) return Failure{EFI_INVALID_PARAMETER};
  ApplyOrderChoice(group->entries, *position, choice, gUnusedBootNumber);
  StoreLegacyEntries(order, *group);
  return order;
}

void ApplyDefaultBootOrder(ByteView defaults) {
  ApplyDefaultOrder(kBootKind, defaults);
}

void ApplyDefaultDriverOrder(ByteView defaults) {
  ApplyDefaultOrder(kDriverKind, defaults);
}

void MarkDisabledBootOptions(ByteSpan bootOrder) {
  MarkDisabledOptions(kBootKind, bootOrder);
}

void MarkDisabledDriverOptions(ByteSpan driverOrder) {
  MarkDisabledOptions(kDriverKind, driverOrder);
}

void MarkDisabledLegacyDevices(ByteSpan legacyDevOrder) {
  for (LEGACY_DEVICE_GROUP& group : ParseLegacyGroups(legacyDevOrder).groups) {
    for (uint16_t& entry : group.entries) {
      if (!IsLegacyEntryEnabled(entry)) entry = gUnusedBootNumber;
    }
    StoreLegacyEntries(legacyDevOrder, group);
  }
}

}  // namespace qx
