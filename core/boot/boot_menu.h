// The items of the boot menus: one for each ordinary boot option and one for each device of a
// legacy option.
#pragma once

#include "core/boot/boot_option.h"

namespace qx {

// Whether items are counted along gBootOptions or along the order that setup is editing.
enum class MenuOrder { Options, CachedOrder };

// Whether "disabled" is read from the option's attributes or from the order that setup is editing.
enum class DisabledBy { Attributes, CachedOrder };

struct BootMenuItem {
  const BOOT_OPTION* option;
  size_t device;  // The position in a legacy option's group.

  const std::u16string& Name() const;
};

uint16_t CountBootMenuItems();
std::optional<BootMenuItem> FindBootMenuItem(size_t index, MenuOrder order = MenuOrder::Options);
std::optional<std::u16string> GetBootMenuItemName(size_t index,
                                                  MenuOrder order = MenuOrder::Options);

// False for an index past the last item.
bool IsBootMenuItemDisabled(size_t index, MenuOrder order = MenuOrder::Options,
                            DisabledBy test = DisabledBy::Attributes);
bool IsBootOptionDisabled(const BOOT_OPTION& option, DisabledBy test);
bool IsLegacyEntryDisabled(const BOOT_OPTION& option, size_t position, DisabledBy test);

}  // namespace qx
