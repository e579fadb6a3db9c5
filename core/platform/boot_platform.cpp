#include "core/platform/boot_platform.h"

#include <string>
#include <string_view>

#include "runtime/device_path.h"
#include "runtime/event.h"
#include "runtime/file.h"
#include "runtime/services.h"
#include "runtime/variable.h"
#include "uefi/block_io.h"
#include "uefi/board/platform_services.h"
#include "uefi/simple_file_system.h"

namespace qx {
namespace {

constexpr VariableId kUpdateCountVariable{u"SetUpdateCountVar",
                                          "81C76078-BFDE-4368-9790-570914C01A65"_guid};
constexpr EFI_GUID kWindowsBootManagerStarting = "3677770F-EFB2-43B2-B8AE-B302E9604882"_guid;
constexpr uint8_t kStartFromDisk = 1;

bool IsFixedDisk(EFI_HANDLE handle) {
  const auto* block = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle);
  return block && block->Media && !block->Media->RemovableMedia;
}

// A name that fills the whole field has no terminator.
std::u16string BootManagerPath(const WINDOWS_BOOT_RECORD& record) {
  const std::u16string_view field(record.Directory, std::size(record.Directory));
  return u"EFI\\" + std::u16string(field.substr(0, field.find(u'\0'))) + u"\\Boot\\bootmgfw.efi";
}

EFI_STATUS StartFromVolume(EFI_HANDLE volume, const std::u16string& path) {
  if (!File::Open(volume, path)) return EFI_NOT_FOUND;
  const DevicePath loader = BuildFileDevicePath(volume, path);
  EFI_HANDLE image = nullptr;
  const EFI_STATUS status = gBS->LoadImage(
      true, gImageHandle, const_cast<EFI_DEVICE_PATH_PROTOCOL*>(loader.Get()), nullptr, 0, &image);
  if (EFI_ERROR(status)) return status;
  SignalEventByGuid(kWindowsBootManagerStarting);
  return gBS->StartImage(image, nullptr, nullptr);
}

}  // namespace

EFI_STATUS LocatePollHelperProtocol() {
  auto* helper = LocateProtocol<POLL_HELPER_PROTOCOL>();
  if (!helper) return EFI_NOT_FOUND;
  return helper->Poll(helper, 0);
}

EFI_STATUS CallBootPlatformBefore() {
  auto* platform = LocateProtocol<BOOT_PLATFORM_PROTOCOL>();
  return platform ? platform->BeforeImage() : EFI_NOT_FOUND;
}

EFI_STATUS CallBootPlatformAfter() {
  auto* platform = LocateProtocol<BOOT_PLATFORM_PROTOCOL>();
  return platform ? platform->AfterImage() : EFI_NOT_FOUND;
}

EFI_STATUS StartWindowsBootManagerFromDisk() {
  auto* support = LocateProtocol<WINDOWS_BOOT_SUPPORT_PROTOCOL>();
  if (!support) return EFI_NOT_FOUND;
  WINDOWS_BOOT_RECORD record{};
  EFI_STATUS status = support->GetBootRecord(&record);
  if (record.FromDisk != kStartFromDisk) return status;
  if (!support->MayStart()) return status;

  const std::u16string path = BootManagerPath(record);
  for (EFI_HANDLE volume : LocateHandles(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
    if (IsFixedDisk(volume)) status = StartFromVolume(volume, path);
  }
  return status;
}

EFI_STATUS CallWindowsBootOptionHelper() {
  auto* support = LocateProtocol<WINDOWS_BOOT_SUPPORT_PROTOCOL>();
  return support ? support->PrepareBootOptions() : EFI_NOT_FOUND;
}

EFI_STATUS SetUpdateCount() {
  const uint32_t count = GetEfiVariable<uint32_t>(kUpdateCountVariable).ValueOr(0) + 1;
  return WriteVariable(kUpdateCountVariable, kStoredRuntimeVariable, BytesOf(count));
}

}  // namespace qx
