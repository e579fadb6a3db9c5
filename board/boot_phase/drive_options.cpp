#include "board/boot_phase/drive_options.h"

#include <algorithm>

#include "board/boot_phase/drive_name.h"
#include "runtime/file.h"
#include "runtime/load_option.h"
#include "runtime/services.h"
#include "uefi/block_io.h"

namespace qx {
namespace {

constexpr std::u16string_view kOwnPrefix = u"UEFI: ";

bool HasDefaultLoader(EFI_HANDLE volume) {
  const auto file = File::Open(volume, std::u16string(kDefaultLoaderPath));
  if (!file) return false;
  const auto info = file->Info();
  return info && !info->IsDirectory();
}

std::vector<LoadOption> FindBootableVolumes() {
  std::vector<LoadOption> options;
  for (EFI_HANDLE volume : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    if (!HasProtocol(volume, EFI_BLOCK_IO_PROTOCOL::kGuid) || !HasDefaultLoader(volume)) continue;
    const DevicePath path = DevicePath::OfHandle(volume);
    options.push_back(
        {LOAD_OPTION_ACTIVE, std::u16string(kOwnPrefix) + DescribeVolume(path), path});
  }
  return options;
}

// A mark in the optional data would reach the loader as its command line, so the name is the mark.
bool IsOwn(const LoadOption& option) {
  return option.description.starts_with(kOwnPrefix) && option.optionalData.empty() &&
         !option.devicePath.FindNode(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP);
}

EFI_STATUS Store(const std::u16string& name, const LoadOption& option) {
  return WriteVariable({name.c_str(), EFI_GLOBAL_VARIABLE}, kStoredRuntimeVariable,
                       SerializeLoadOption(option));
}

// Takes the option's volume off the list. Returns false when the option was removed.
bool Reconcile(const std::u16string& name, std::vector<LoadOption>& volumes) {
  auto option = ReadLoadOption(name);
  if (!option) return true;
  const auto volume = std::ranges::find(volumes, option->devicePath, &LoadOption::devicePath);
  if (volume == volumes.end()) {
    return !IsOwn(*option) || EFI_ERROR(DeleteVariable({name.c_str(), EFI_GLOBAL_VARIABLE}));
  }
  // Another drive in the same port. Setup may have saved the name with the drive's size behind it.
  if (IsOwn(*option) && !option->description.starts_with(volume->description)) {
    option->description = volume->description;
    Store(name, *option);
  }
  volumes.erase(volume);
  return true;
}

uint16_t TakeFreeNumber(OptionOrder& taken) {
  uint16_t number = 0;
  while (std::ranges::count(taken, number) != 0) ++number;
  return taken.emplace_back(number);
}

}  // namespace

void UpdateDriveOptions() {
  const OptionOrder storedOrder = ReadOptionOrder(kBootOrderVariable);
  OptionOrder order = storedOrder;

  // A number that is still mentioned is not free: a new drive must not inherit its place.
  OptionOrder taken = ReadOptionOrder(kBootNextVariable);
  taken.insert(taken.end(), order.begin(), order.end());

  std::vector<LoadOption> volumes = FindBootableVolumes();
  for (const std::u16string& name : ListVariableNames(EFI_GLOBAL_VARIABLE)) {
    const auto number = OptionNumberOf(kBootOptionPrefix, name);
    if (!number) continue;
    taken.push_back(*number);
    if (!Reconcile(name, volumes)) std::erase(order, *number);
  }

  for (const LoadOption& volume : volumes) {
    const uint16_t number = TakeFreeNumber(taken);
    if (!EFI_ERROR(Store(OptionVariableName(kBootOptionPrefix, number), volume))) {
      order.push_back(number);
    }
  }
  if (order != storedOrder) WriteOptionOrder(kBootOrderVariable, order);
}

}  // namespace qx
