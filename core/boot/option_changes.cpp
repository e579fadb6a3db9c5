#include "core/boot/option_changes.h"

#include "core/boot/boot_menu.h"
#include "core/boot/option_kind.h"
#include "core/strings/hii_strings.h"
#include "core/variables/variable_cache.h"
#include "runtime/event.h"
#include "runtime/services.h"
#include "uefi/board/post_services.h"

namespace qx {
namespace {

struct DeletedOption {
  BOOT_OPTION record;
  size_t place;  // Where the record stood.
};
using DeletedOptions = std::vector<DeletedOption>;

DeletedOptions gDeletedBootOptions;
DeletedOptions gDeletedDriverOptions;

EFI_STATUS RemoveOption(const OptionKind& kind, DeletedOptions& deleted, uint16_t number) {
  const auto option = std::ranges::find(kind.options, number, &BOOT_OPTION::number);
  if (option == kind.options.end()) return EFI_NOT_FOUND;

  // A disabled option holds its place in the order as a marker.
  OptionOrder order = kind.CachedOrder();
  auto entry = std::ranges::find(order, number);
  if (entry == order.end()) entry = std::ranges::find(order, kind.marker);
  if (entry != order.end()) order.erase(entry);
  kind.SetCachedOrder(order);

  deleted.push_back({std::move(*option), static_cast<size_t>(option - kind.options.begin())});
  kind.options.erase(option);
  return EFI_SUCCESS;
}

EFI_STATUS CacheCount(VariableIndex index, size_t count) {
  return SetVariableCacheRange(index, 0, BytesOf(static_cast<uint16_t>(count)));
}

void ShowSuccess(POST_SERVICES_PROTOCOL& services, StringId message) {
  uint8_t button = 0;
  services.MessageBox(OwnText(StringId::OptionChangeDone).c_str(), OwnText(message).c_str(),
                      MESSAGE_BOX_TYPE::Ok, &button);
}

void Restore(const OptionKind& kind, DeletedOptions& deleted) {
  for (; !deleted.empty(); deleted.pop_back()) {
    auto& [record, place] = deleted.back();
    if (kind.Find(record.number)) continue;
    kind.options.insert(kind.options.begin() + std::min(place, kind.options.size()),
                        std::move(record));
  }
}

VariableId VariableOf(const BOOT_OPTION& option) {
  return {option.variableName.c_str(), EFI_GLOBAL_VARIABLE};
}

// The variable is patched, because the record's description has been extended for display.
EFI_STATUS StoreAttributes(const BOOT_OPTION& option) {
  auto variable = ReadVariableAllocated(VariableOf(option));
  if (!variable) return EFI_SUCCESS;
  const bool changed = RecordFrom<uint32_t>(*variable) != option.attributes;
  CopyBytes(*variable, BytesOf(option.attributes));
  const EFI_STATUS status = WriteVariable(VariableOf(option), kStoredRuntimeVariable, *variable);
  return changed ? status : EFI_SUCCESS;
}

EFI_STATUS ActivateListedOptions(const OptionKind& kind, const OptionOrder& cached) {
  FirstFailure result;
  for (BOOT_OPTION& option : kind.options) {
    if (!option.Hidden()) {
      option.attributes &= ~LOAD_OPTION_ACTIVE;
      if (Contains(cached, option.number)) option.attributes |= LOAD_OPTION_ACTIVE;
    }
    result.Note(StoreAttributes(option));
  }
  return result.Status();
}

// A default order may name options that are gone, and the boot would stop at such a number. An
// option without a record may still exist: setup can run before the options have been read.
bool OptionRemains(const OptionKind& kind, const DeletedOptions& deleted, uint16_t number) {
  if (kind.Find(number)) return true;
  const auto hasNumber = [number](const DeletedOption& gone) {
    return gone.record.number == number;
  };
  return std::ranges::none_of(deleted, hasNumber) &&
         ReadLoadOption(OptionVariableName(kind.prefix, number));
}

// The markers give way to the disabled options, which so keep their places.
OptionOrder StoredForm(const OptionKind& kind, const DeletedOptions& deleted,
                       const OptionOrder& cached) {
  const auto isDisabled = [](const BOOT_OPTION& option) {
    return !option.Active() && !option.Hidden();
  };
  OptionOrder order;
  auto disabled = kind.options.begin();
  for (const uint16_t number : cached) {
    if (number == kind.marker) {
      disabled = std::find_if(disabled, kind.options.end(), isDisabled);
      if (disabled != kind.options.end()) order.push_back(disabled++->number);
    } else if (OptionRemains(kind, deleted, number)) {
      order.push_back(number);
    }
  }
  return order;
}

EFI_STATUS DeleteVariablesOf(DeletedOptions& deleted) {
  FirstFailure result;
  std::erase_if(deleted, [&result](const DeletedOption& option) {
    const EFI_STATUS status = DeleteVariable(VariableOf(option.record));
    if (status == EFI_SUCCESS || status == EFI_NOT_FOUND) return true;
    result.Note(status);
    return false;
  });
  return result.Status();
}

EFI_STATUS SaveOrder(const OptionKind& kind, DeletedOptions& deleted, const EFI_GUID* changeEvent) {
  const OptionOrder cached = kind.CachedOrder();
  // An order that could not be loaded says nothing about which options are wanted.
  if (cached.empty() && deleted.empty()) return EFI_SUCCESS;

  FirstFailure result;
  result.Note(ActivateListedOptions(kind, cached));

  const OptionOrder order = StoredForm(kind, deleted, cached);
  const bool changed = order != ReadOptionOrder(kind.orderVariable);
  if (changed && changeEvent) SignalEventByGuid(*changeEvent);
  const EFI_STATUS status = WriteOptionOrder(kind.orderVariable, order);
  if (changed) result.Note(status);

  result.Note(DeleteVariablesOf(deleted));
  return result.Status();
}

}  // namespace

EFI_STATUS DeleteBootOption(uint16_t number) {
  auto* services = LocateProtocol<POST_SERVICES_PROTOCOL>();
  const BOOT_OPTION* option = FindBootOption(number);
  if (!services || !option) return EFI_NOT_FOUND;
  if (option->IsLegacy()) return EFI_UNSUPPORTED;

  EFI_STATUS status = RemoveOption(kBootKind, gDeletedBootOptions, number);
  if (EFI_ERROR(status)) return status;
  CacheCount(variable_index::kBootOptionCount, gBootOptions.size());
  status = CacheCount(variable_index::kBootMenuItemCount, CountBootMenuItems());
  if (!EFI_ERROR(status)) ShowSuccess(*services, StringId::BootOptionDeleted);
  return status;
}

EFI_STATUS DeleteDriverOption(uint16_t number) {
  auto* services = LocateProtocol<POST_SERVICES_PROTOCOL>();
  if (!services) return EFI_NOT_FOUND;

  EFI_STATUS status = RemoveOption(kDriverKind, gDeletedDriverOptions, number);
  if (EFI_ERROR(status)) return status;
  status = CacheCount(variable_index::kDriverOptionCount, gDriverOptions.size());
  if (!EFI_ERROR(status)) ShowSuccess(*services, StringId::DriverOptionDeleted);
  return status;
}

void RestoreDeletedOptions() {
  Restore(kBootKind, gDeletedBootOptions);
  Restore(kDriverKind, gDeletedDriverOptions);
}

EFI_STATUS SaveBootOrder() {
  return SaveOrder(kBootKind, gDeletedBootOptions, &kBootOrderChangedEvent);
}

EFI_STATUS SaveDriverOrder() {
  return SaveOrder(kDriverKind, gDeletedDriverOptions, nullptr);
}

}  // namespace qx
