// Keeps "LegacyDevOrder" and the legacy boot options in step with each other and with the devices
// that the compatibility support module knows. Without that module nothing is changed.
#pragma once

#include "core/boot/boot_option.h"
#include "core/boot/legacy/device_group.h"

namespace qx {

// The number of the option whose group the BBS priorities page shows, and that option or null.
extern std::optional<uint16_t> gCurrentLegacyOption;
BOOT_OPTION* CurrentLegacyOption();

// Counts legacy options only. An index past the last changes nothing.
void SelectLegacyOptionByIndex(size_t index);

// Finds the current option again after the cache was reloaded, option 0 when there was none, and
// puts its device count into the cache for the forms.
void ReselectLegacyOption();

// Gives each legacy option its group and its devices, and drops those without one from BootOrder.
void RebuildLegacyDevOrder();

// Puts the default groups into the cache, in the order of the legacy options.
void ApplyDefaultLegacyDevOrder(ByteView defaults);

// Stores the cached groups, and lists the disabled devices for the next rebuild.
EFI_STATUS SaveLegacyDevOrder();

// The option's group as setup is editing it; nothing when it is damaged or the option has none.
std::optional<LEGACY_DEVICE_GROUP> CachedLegacyGroup(const BOOT_OPTION& option);

// The name of the group's first device; empty when the group is damaged.
std::u16string GetLegacyGroupDisplayName(const BOOT_OPTION& option);

// True when the option's group is sound and its first device is enabled.
bool CanBootLegacyOption(const BOOT_OPTION& option);

}  // namespace qx
