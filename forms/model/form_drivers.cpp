#include "forms/model/form_drivers.h"

#include "forms/model/setup_data.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "uefi/device_path_to_text.h"
#include "uefi/hii_database.h"

namespace qx {
namespace {

// The path of the driver that published the package list, or null.
const EFI_DEVICE_PATH_PROTOCOL* GetHandleDevicePath(EFI_HII_HANDLE handle) {
  const auto driver = GetFormsDriver(handle);
  return driver ? HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(*driver) : nullptr;
}

// Empty when there is no path or nothing to convert it.
std::u16string DevicePathToTextViaProtocol(const EFI_DEVICE_PATH_PROTOCOL* path) {
  const auto* converter = LocateProtocol<EFI_DEVICE_PATH_TO_TEXT_PROTOCOL>();
  if (!path || !converter) return {};
  const PoolPtr<char16_t> text(converter->ConvertDevicePathToText(path, false, false));
  return std::u16string(TextOrEmpty(text.get()));
}

bool HasDevicePathText(EFI_HII_HANDLE handle, std::u16string_view wanted) {
  return DevicePathToTextViaProtocol(GetHandleDevicePath(handle)) == wanted;
}

}  // namespace

Result<EFI_HANDLE> GetFormsDriver(EFI_HII_HANDLE handle) {
  const auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  if (!database) return Failure{EFI_NOT_FOUND};
  EFI_HANDLE driver = nullptr;
  const EFI_STATUS status = database->GetPackageListHandle(database, handle, &driver);
  if (EFI_ERROR(status)) return Failure{status};
  return driver;
}

Result<const EFI_HII_CONFIG_ACCESS_PROTOCOL*> GetConfigAccess(EFI_HII_HANDLE handle) {
  const auto driver = GetFormsDriver(handle);
  if (!driver) return Failure{driver.Status()};
  const auto* access = HandleProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(*driver);
  if (!access) return Failure{EFI_UNSUPPORTED};
  return access;
}

std::vector<SETUP_PAGE*> FindPagesOfDevice(std::u16string_view devicePathText) {
  std::vector<SETUP_PAGE*> pages;
  if (devicePathText.empty()) return pages;
  EFI_HII_HANDLE lastHandle = nullptr;
  bool matches = false;
  for (SETUP_PAGE& page : SetupPages()) {
    if (!page.handle) continue;
    if (std::exchange(lastHandle, page.handle) != page.handle) {
      matches = HasDevicePathText(page.handle, devicePathText);
    }
    if (matches) pages.push_back(&page);
  }
  return pages;
}

}  // namespace qx
