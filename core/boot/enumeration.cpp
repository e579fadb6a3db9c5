#include "core/boot/enumeration.h"

#include "build_settings.h"
#include "core/boot/boot_flow_table.h"
#include "core/boot/boot_menu.h"
#include "core/boot/drive_details.h"
#include "core/boot/hot_keys.h"
#include "core/boot/legacy/device_order.h"
#include "core/boot/option_kind.h"
#include "core/variables/variable_cache.h"
#include "runtime/text.h"

namespace qx {
namespace {

void ReadOption(const OptionKind& kind, const std::u16string& name, uint16_t number) {
  auto stored = ReadLoadOption(name);
  if (!stored) return;

  BOOT_OPTION option{std::move(*stored), number, name, false, 0, {}};
  // Names that differ only in case share a number, and the one spelt as the standard has it wins.
  if (BOOT_OPTION* twin = kind.Find(number)) {
    if (name == OptionVariableName(kind.prefix, number)) *twin = std::move(option);
    return;
  }
  kind.options.push_back(std::move(option));
}

void ReadAllOptions() {
  for (const std::u16string& name : ListVariableNames(EFI_GLOBAL_VARIABLE)) {
    for (const OptionKind* kind : {&kBootKind, &kDriverKind}) {
      if (const auto number = OptionNumberOf(kind->prefix, name)) ReadOption(*kind, name, *number);
    }
    if (OptionNumberOf(kHotKeyPrefix, name)) ReadHotKeyOption(name);
  }
}

void ReadFirstBootOption() {
  const OptionOrder order = kBootKind.CachedOrder();
  if (order.empty()) return;
  ReadOption(kBootKind, OptionVariableName(kBootOptionPrefix, order.front()), order.front());
}

void AppendDriveSize(BOOT_OPTION& option) {
  if (const auto size = GetDriveSizeText(option.devicePath)) {
    option.description = TrimTrailingBlanks(option.description) + *size;
  }
}

void SettleMarker(const OptionKind& kind) {
  kind.marker = UINT16_MAX;
  while (kind.marker != 0 && kind.Find(kind.marker)) --kind.marker;
}

OptionOrder CompletedOrder(const OptionKind& kind) {
  OptionOrder order;
  const auto add = [&order](const BOOT_OPTION& option) {
    if (!Contains(order, option.number)) order.push_back(option.number);
  };
  for (const uint16_t number : ReadOptionOrder(kind.orderVariable)) {
    const BOOT_OPTION* option = kind.Find(number);
    if (option && option->Active()) add(*option);
  }
  for (const BOOT_OPTION& option : kind.options) {
    if (option.Active()) add(option);
  }
  for (const BOOT_OPTION& option : kind.options) add(option);
  return order;
}

// Options that the order does not name come last.
void SortBootOptions(const OptionOrder& order) {
  auto next = gBootOptions.begin();
  for (const uint16_t number : order) {
    const auto found = std::ranges::find(next, gBootOptions.end(), number, &BOOT_OPTION::number);
    if (found != gBootOptions.end()) std::rotate(next++, found, found + 1);
  }
}

void PublishCount(const VariableId& id, size_t count) {
  WriteVariable(id, kVolatileBootVariable, BytesOf(static_cast<uint16_t>(count)));
}

}  // namespace

EFI_STATUS EnumerateBootOptions() {
  gBootOptions.clear();
  gDriverOptions.clear();
  gBootHotKeys.clear();

  const bool specialFlow = ReadBootFlow() == BootFlow::Special;
  if (specialFlow) {
    ReadFirstBootOption();
  } else {
    ReadAllOptions();
  }
  std::ranges::for_each(gBootOptions, AppendDriveSize);
  if constexpr (settings::kHiddenOptionsLast) MoveHiddenOptionsLast(gBootOptions);
  SettleMarker(kBootKind);
  SettleMarker(kDriverKind);

  if (!specialFlow) {
    RebuildBootOrder();
    RebuildDriverOrder();
  }
  return EFI_SUCCESS;
}

void MoveHiddenOptionsLast(std::vector<BOOT_OPTION>& options) {
  for (auto option = options.begin(); option != options.end(); ++option) {
    if (!option->Hidden()) continue;
    const auto shown = std::find_if(option + 1, options.end(),
                                    [](const BOOT_OPTION& later) { return !later.Hidden(); });
    if (shown == options.end()) return;
    std::iter_swap(option, shown);
  }
}

void RebuildBootOrder() {
  WriteOptionOrder(kBootOrderVariable, CompletedOrder(kBootKind));
  RebuildLegacyDevOrder();
  SortBootOptions(ReadOptionOrder(kBootOrderVariable));

  RefreshCachedVariable(variable_index::kBootOrder);
  RefreshCachedVariable(variable_index::kLegacyDevOrder);
  PublishCount(kBootOptionCountVariable, gBootOptions.size());
  PublishCount(kBootMenuCountVariable, CountBootMenuItems());
}

void RebuildDriverOrder() {
  WriteOptionOrder(kDriverOrderVariable, CompletedOrder(kDriverKind));
  PublishCount(kDriverOptionCountVariable, gDriverOptions.size());
  RefreshCachedVariable(variable_index::kDriverOrder);
}

}  // namespace qx
