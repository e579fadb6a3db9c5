#include "forms/config/config_access.h"

#include "forms/config/config_string.h"
#include "forms/controls/driver_call.h"
#include "runtime/device_path.h"
#include "runtime/pool.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "uefi/hii_config_access.h"
#include "uefi/hii_config_routing.h"
#include "uefi/hii_database.h"

namespace qx {
namespace {

// Network card drivers store this varstore themselves, and a write of the whole would harm it.
bool IsNetworkCardStore(const SETUP_VARIABLE& variable) {
  constexpr EFI_GUID kGuid = "A31ABB16-C627-475B-988E-7EE0776740F3"_guid;
  return variable.name == u"UndiNVData" && variable.guid == kGuid;
}

Result<EFI_HANDLE> FindOwningDriver(const SETUP_VARIABLE& variable) {
  const auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  if (!database) return Failure{EFI_NOT_FOUND};
  EFI_HANDLE driver = nullptr;
  const EFI_STATUS status = database->GetPackageListHandle(database, variable.handle, &driver);
  if (EFI_ERROR(status)) return Failure{status};
  return driver;
}

// `source` is the routing protocol or one driver's Config Access.
template <typename Protocol>
Result<std::u16string> ExtractConfig(const Protocol* source, const std::u16string& request) {
  if (!source) return Failure{EFI_UNSUPPORTED};
  const char16_t* progress = nullptr;
  char16_t* results = nullptr;
  const EFI_STATUS status = source->ExtractConfig(source, request.c_str(), &progress, &results);
  if (EFI_ERROR(status)) return Failure{status};
  const PoolPtr<char16_t> owner(results);
  return std::u16string(TextOrEmpty(results));
}

Result<Bytes> ExtractNameValue(const SETUP_VARIABLE& variable, const std::u16string& header,
                               size_t width) {
  const auto driver = FindOwningDriver(variable);
  if (!driver) return Failure{driver.Status()};
  const auto response = ExtractConfig(HandleProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(*driver),
                                      header + u"&" + variable.name);
  if (!response) return Failure{response.Status()};
  return ParseNameValueResponse(*response, variable.name, width);
}

Result<Bytes> ExtractBlock(std::u16string request, size_t offset, size_t width) {
  AppendConfigOffsetWidth(request, offset, width);
  const auto response = ExtractConfig(LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>(), request);
  if (!response) return Failure{response.Status()};
  return ParseBlockResponse(*response, width);
}

}  // namespace

Result<std::u16string> CreateConfigHeader(const SETUP_VARIABLE& variable) {
  const auto driver = FindOwningDriver(variable);
  if (!driver) return Failure{driver.Status()};
  const auto* path = HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(*driver);
  if (!path) return Failure{EFI_UNSUPPORTED};
  return BuildConfigHeader(variable.guid, variable.name, DevicePath(path).AsBytes());
}

Result<Bytes> ExtractVarStoreValue(const SETUP_VARIABLE& variable, size_t offset, size_t width) {
  const auto header = CreateConfigHeader(variable);
  if (!header) return Failure{header.Status()};

  const ScopedCallbackContext context(variable.handle, 0);
  const ScopedValue inCall(gInConfigCall, true);
  return variable.nameValue ? ExtractNameValue(variable, *header, width)
                            : ExtractBlock(*header, offset, width);
}

EFI_STATUS RouteVarStoreValue(const SETUP_VARIABLE& variable, ByteView value) {
  if (IsNetworkCardStore(variable)) return EFI_SUCCESS;

  auto configuration = CreateConfigHeader(variable);
  if (!configuration) return configuration.Status();
  if (variable.nameValue) {
    AppendConfigNameValue(*configuration, variable.name, value);
  } else {
    AppendConfigOffsetWidth(*configuration, 0, value.size());
    AppendConfigValue(*configuration, value);
  }
  return RouteConfigString(*configuration);
}

EFI_STATUS RouteConfigString(const std::u16string& configuration) {
  const auto* routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  if (!routing) return EFI_NOT_FOUND;
  const ScopedValue inCall(gInConfigCall, true);
  const char16_t* progress = nullptr;
  return routing->RouteConfig(routing, configuration.c_str(), &progress);
}

}  // namespace qx
