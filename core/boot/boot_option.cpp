#include "core/boot/boot_option.h"

#include "core/boot/legacy/device_order.h"
#include "core/boot/option_kind.h"
#include "core/variables/variable_cache.h"

namespace qx {

std::vector<BOOT_OPTION> gBootOptions;
std::vector<BOOT_OPTION> gDriverOptions;
uint16_t gUnusedBootNumber = UINT16_MAX;
uint16_t gUnusedDriverNumber = UINT16_MAX;

constinit const OptionKind kBootKind{gBootOptions, gUnusedBootNumber, kBootOptionPrefix,
                                     kBootOrderVariable, variable_index::kBootOrder};
constinit const OptionKind kDriverKind{gDriverOptions, gUnusedDriverNumber, kDriverOptionPrefix,
                                       kDriverOrderVariable, variable_index::kDriverOrder};

BOOT_OPTION* OptionKind::Find(uint16_t number) const {
  const auto found = std::ranges::find(options, number, &BOOT_OPTION::number);
  return found == options.end() ? nullptr : &*found;
}

OptionOrder OptionKind::CachedOrder() const {
  return ElementsFrom<uint16_t>(GetSetupVariableValue(orderIndex));
}

void OptionKind::SetCachedOrder(const OptionOrder& order) const {
  CacheEntry(gVariableCache, orderIndex) = CopyOf(BytesOfElements(order));
}

BOOT_OPTION* FindBootOption(uint16_t number) {
  return kBootKind.Find(number);
}

BOOT_OPTION* FindDriverOption(uint16_t number) {
  return kDriverKind.Find(number);
}

bool IsLegacyPath(const DevicePath& path) {
  return path.Get()->Type == BBS_DEVICE_PATH && path.Get()->SubType == BBS_BBS_DP;
}

bool BOOT_OPTION::IsLegacy() const {
  return IsLegacyPath(devicePath);
}

uint16_t BOOT_OPTION::BbsDeviceType() const {
  return IsLegacy() ? RecordFrom<uint16_t>(devicePath.Nodes().front().Data()) : 0;
}

std::u16string GetBootOptionDisplayName(const BOOT_OPTION& option) {
  return option.IsLegacy() ? GetLegacyGroupDisplayName(option) : option.description;
}

}  // namespace qx
