#include "core/boot/boot_menu.h"

#include "core/boot/legacy/device_order.h"
#include "core/boot/option_kind.h"

namespace qx {
namespace {

size_t ItemCount(const BOOT_OPTION& option) {
  return option.IsLegacy() ? option.GroupCount() : 1;
}

// The cached order with the options that it does not name in its disabled places.
OptionOrder CachedOrderWithDisabledOptions() {
  OptionOrder order = kBootKind.CachedOrder();
  auto place = std::ranges::find(order, gUnusedBootNumber);
  for (const BOOT_OPTION& option : gBootOptions) {
    if (place != order.end() && !Contains(order, option.number)) *place++ = option.number;
  }
  return order;
}

std::vector<const BOOT_OPTION*> OptionsIn(MenuOrder order) {
  std::vector<const BOOT_OPTION*> options;
  if (order == MenuOrder::Options) {
    for (const BOOT_OPTION& option : gBootOptions) options.push_back(&option);
    return options;
  }
  for (const uint16_t number : CachedOrderWithDisabledOptions()) {
    const BOOT_OPTION* option = FindBootOption(number);
    if (!option) break;
    options.push_back(option);
  }
  return options;
}

}  // namespace

const std::u16string& BootMenuItem::Name() const {
  return option->IsLegacy() ? option->groupDevices[device].name : option->description;
}

uint16_t CountBootMenuItems() {
  size_t count = 0;
  for (const BOOT_OPTION& option : gBootOptions) count += ItemCount(option);
  return static_cast<uint16_t>(count);
}

std::optional<BootMenuItem> FindBootMenuItem(size_t index, MenuOrder order) {
  for (const BOOT_OPTION* option : OptionsIn(order)) {
    if (index < ItemCount(*option)) return BootMenuItem{option, index};
    index -= ItemCount(*option);
  }
  return std::nullopt;
}

std::optional<std::u16string> GetBootMenuItemName(size_t index, MenuOrder order) {
  const auto item = FindBootMenuItem(index, order);
  if (!item) return std::nullopt;
  return item->Name();
}

bool IsBootMenuItemDisabled(size_t index, MenuOrder order, DisabledBy test) {
  const auto item = FindBootMenuItem(index, order);
  if (!item) return false;
  return item->option->IsLegacy() ? IsLegacyEntryDisabled(*item->option, item->device, test)
                                  : IsBootOptionDisabled(*item->option, test);
}

bool IsBootOptionDisabled(const BOOT_OPTION& option, DisabledBy test) {
  if (test == DisabledBy::Attributes) return !option.Active();
  OptionOrder order = kBootKind.CachedOrder();
  order.resize(std::min(order.size(), gBootOptions.size()));
  return !Contains(order, option.number);
}

bool IsLegacyEntryDisabled(const BOOT_OPTION& option, size_t position, DisabledBy test) {
  if (IsBootOptionDisabled(option, test)) return true;
  const auto group = CachedLegacyGroup(option);
  if (!group || position >= group->entries.size() || position >= option.GroupCount()) return true;
  return test == DisabledBy::Attributes ? !IsLegacyEntryEnabled(group->entries[position])
                                        : !group->Contains(option.groupDevices[position].bbsIndex);
}

}  // namespace qx
