#include "core/boot/hot_keys.h"

#include "runtime/load_option.h"
#include "runtime/services.h"

namespace qx {
namespace {

constexpr VariableId kBootOptionSupport{u"BootOptionSupport", EFI_GLOBAL_VARIABLE};
constexpr uint32_t EFI_BOOT_OPTION_SUPPORT_KEY = 0x1;

// Zero when there is no such option.
uint32_t BootOptionCrc(uint16_t number) {
  const std::u16string name = OptionVariableName(kBootOptionPrefix, number);
  const Bytes option = ReadVariableAllocated({name.c_str(), EFI_GLOBAL_VARIABLE}).ValueOr({});
  uint32_t crc = 0;
  if (!option.empty()) gBS->CalculateCrc32(option.data(), option.size(), &crc);
  return crc;
}

void AnnounceHotKeySupport() {
  uint32_t attributes = 0;
  const auto support = GetEfiVariable<uint32_t>(kBootOptionSupport, &attributes);
  WriteVariable(kBootOptionSupport, support ? attributes : kVolatileRuntimeVariable,
                BytesOf(support.ValueOr(0) | EFI_BOOT_OPTION_SUPPORT_KEY));
}

}  // namespace

std::vector<BOOT_HOT_KEY> gBootHotKeys;

void ReadHotKeyOption(const std::u16string& name) {
  const auto variable = ReadVariableAllocated({name.c_str(), EFI_GLOBAL_VARIABLE});
  const auto hotKey = variable ? ParseHotKeyOption(*variable) : std::nullopt;
  if (!hotKey) return;
  const uint32_t crc = BootOptionCrc(hotKey->bootOption);
  if (crc != 0 && crc == hotKey->bootOptionCrc) gBootHotKeys.push_back(*hotKey);
}

void EnumerateHotKeys() {
  gBootHotKeys.clear();
  AnnounceHotKeySupport();
  for (const std::u16string& name : ListVariableNames(EFI_GLOBAL_VARIABLE)) {
    if (OptionNumberOf(kHotKeyPrefix, name)) ReadHotKeyOption(name);
  }
}

}  // namespace qx
