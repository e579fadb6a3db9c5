#include "board/settings/settings_driver.h"

#include "board/settings/callbacks.h"
#include "board_forms.h"
#include "runtime/debug.h"
#include "runtime/device_path.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "uefi/hii_database.h"
#include "uefi/hii_string.h"

namespace qx {
namespace {

using ConfigAccess = EFI_HII_CONFIG_ACCESS_PROTOCOL;

EFI_HII_HANDLE gFormsHandle = nullptr;

// Every varstore of these forms is a UEFI variable, which configuration routing serves by itself.
EFI_STATUS EFIAPI ExtractConfig(const ConfigAccess*, const char16_t* request,
                                const char16_t** progress, char16_t** results) {
  if (!progress || !results) return EFI_INVALID_PARAMETER;
  *progress = request;
  return EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI RouteConfig(const ConfigAccess*, const char16_t* configuration,
                              const char16_t** progress) {
  if (!configuration || !progress) return EFI_INVALID_PARAMETER;
  *progress = configuration;
  return EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI Callback(const ConfigAccess*, EFI_BROWSER_ACTION action, EFI_QUESTION_ID question,
                           uint8_t, EFI_IFR_TYPE_VALUE* value, EFI_BROWSER_ACTION_REQUEST*) {
  return value ? HandleQuestion(question, action, *value) : EFI_INVALID_PARAMETER;
}

ConfigAccess gConfigAccess{ExtractConfig, RouteConfig, Callback};

struct {
  EFI_DEVICE_PATH_PROTOCOL vendor{HARDWARE_DEVICE_PATH, HW_VENDOR_DP, {20, 0}};
  EFI_GUID guid = board_forms::kFormSetGuid;
  EFI_DEVICE_PATH_PROTOCOL end{END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, {4, 0}};
} gDevicePath;

EFI_STATUS PublishForms() {
  const auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  if (!database) return EFI_NOT_FOUND;

  EFI_HANDLE driver = nullptr;
  EFI_STATUS status = InstallProtocol(driver, gDevicePath.vendor);
  if (EFI_ERROR(status)) return status;
  status = InstallProtocol(driver, gConfigAccess);
  if (!EFI_ERROR(status)) {
    status = database->NewPackageList(database, board_forms::kForms.packageList.data(), driver,
                                      &gFormsHandle);
  }
  if (EFI_ERROR(status)) {
    UninstallProtocol(driver, gConfigAccess);
    UninstallProtocol(driver, gDevicePath.vendor);
  }
  return status;
}

}  // namespace

EFI_STATUS StartSettingsDriver() {
  // With a full or damaged store the user needs setup more than ever.
  const EFI_STATUS status = PublishVariables(board_forms::kForms);
  if (EFI_ERROR(status)) DebugPrint("Settings: cannot create the variables: %r\n", status);
  return PublishForms();
}

void SetFormText(EFI_STRING_ID id, const std::u16string& text) {
  const auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
  if (!strings) return;
  for (const std::string_view language : Split(board_forms::kForms.languages, ';')) {
    strings->SetString(strings, gFormsHandle, id, std::string(language).c_str(), text.c_str(),
                       nullptr);
  }
}

}  // namespace qx
