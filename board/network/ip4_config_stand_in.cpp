#include "board/network/ip4_config_stand_in.h"

#include <algorithm>
#include <optional>

#include "runtime/bytes.h"
#include "runtime/services.h"
#include "uefi/ip4_config2.h"

namespace qx {
namespace {

IP4_CONFIG_STAND_IN& From(EFI_IP4_CONFIG_PROTOCOL* self) {
  return *reinterpret_cast<IP4_CONFIG_STAND_IN*>(self);
}

EFI_IP4_CONFIG2_PROTOCOL* Config2(const IP4_CONFIG_STAND_IN& standIn) {
  return HandleProtocol<EFI_IP4_CONFIG2_PROTOCOL>(standIn.handle);
}

// The interface record with its routes behind it, as Config2 gives it.
std::optional<Bytes> InterfaceInfo(EFI_IP4_CONFIG2_PROTOCOL& config) {
  size_t size = 0;
  EFI_STATUS status = config.GetData(&config, Ip4Config2DataTypeInterfaceInfo, &size, nullptr);
  if (status != EFI_BUFFER_TOO_SMALL || size < sizeof(EFI_IP4_CONFIG2_INTERFACE_INFO)) {
    return std::nullopt;
  }
  Bytes info(size);
  status = config.GetData(&config, Ip4Config2DataTypeInterfaceInfo, &size, info.data());
  if (EFI_ERROR(status)) return std::nullopt;
  return info;
}

// The configuration is the one that Config2 holds under its own policy, so it is there at once.
EFI_STATUS EFIAPI Start(EFI_IP4_CONFIG_PROTOCOL* self, EFI_EVENT done, EFI_EVENT reconfigure) {
  if (!self || !done || !reconfigure) return EFI_INVALID_PARAMETER;
  IP4_CONFIG_STAND_IN& standIn = From(self);
  if (standIn.started) return EFI_ALREADY_STARTED;
  auto* config = Config2(standIn);
  if (!config) return EFI_NOT_READY;
  const EFI_STATUS status =
      config->RegisterDataNotify(config, Ip4Config2DataTypeInterfaceInfo, reconfigure);
  if (EFI_ERROR(status)) return status;
  standIn.reconfigure = reconfigure;
  standIn.started = true;
  gBS->SignalEvent(done);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Stop(EFI_IP4_CONFIG_PROTOCOL* self) {
  if (!self) return EFI_INVALID_PARAMETER;
  IP4_CONFIG_STAND_IN& standIn = From(self);
  if (!standIn.started) return EFI_NOT_STARTED;
  StopIp4ConfigStandIn(standIn);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetData(EFI_IP4_CONFIG_PROTOCOL* self, size_t* size,
                          EFI_IP4_IPCONFIG_DATA* data) {
  if (!self || !size) return EFI_INVALID_PARAMETER;
  IP4_CONFIG_STAND_IN& standIn = From(self);
  if (!standIn.started) return EFI_NOT_STARTED;
  auto* config = Config2(standIn);
  const auto info = config ? InterfaceInfo(*config) : std::nullopt;
  if (!info) return EFI_NOT_READY;
  const auto record = RecordFrom<EFI_IP4_CONFIG2_INTERFACE_INFO>(*info);
  const ByteView routes = ByteView(*info).subspan(sizeof record);
  const size_t routeCount =
      std::min<size_t>(record.RouteTableSize, routes.size() / sizeof(EFI_IP4_ROUTE_TABLE));
  const size_t needed = sizeof *data + routeCount * sizeof(EFI_IP4_ROUTE_TABLE);
  if (*size < needed || !data) {
    *size = needed;
    return EFI_BUFFER_TOO_SMALL;
  }
  *size = needed;
  auto* table = reinterpret_cast<EFI_IP4_ROUTE_TABLE*>(data + 1);
  CopyBytes({reinterpret_cast<uint8_t*>(table), routeCount * sizeof *table}, routes);
  *data = EFI_IP4_IPCONFIG_DATA{record.StationAddress, record.SubnetMask,
                                static_cast<uint32_t>(routeCount), table};
  return EFI_SUCCESS;
}

}  // namespace

IP4_CONFIG_STAND_IN NewIp4ConfigStandIn(EFI_HANDLE handle) {
  return {{Start, Stop, GetData}, handle, nullptr, false};
}

void StopIp4ConfigStandIn(IP4_CONFIG_STAND_IN& standIn) {
  if (!standIn.started) return;
  if (auto* config = Config2(standIn)) {
    config->UnregisterDataNotify(config, Ip4Config2DataTypeInterfaceInfo, standIn.reconfigure);
  }
  standIn.started = false;
  standIn.reconfigure = nullptr;
}

}  // namespace qx
