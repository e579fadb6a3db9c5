#include "update/net/cable.h"

#include "runtime/debug.h"
#include "runtime/services.h"
#include "uefi/dhcp4.h"
#include "uefi/service_binding.h"
#include "update/net/net_support.h"

namespace qx::net {
namespace {

constexpr uint8_t kParameterRequestList = 55;
constexpr uint8_t kSubnetMaskOption = 1, kRouterOption = 3, kDomainNameServerOption = 6;
constexpr unsigned kClockTicksToWait = 10;
constexpr size_t kPollMicroseconds = 500'000;

struct __attribute__((packed)) ParameterRequest {
  uint8_t code = kParameterRequestList;
  uint8_t length = 3;
  uint8_t options[3] = {kSubnetMaskOption, kRouterOption, kDomainNameServerOption};
};

uint8_t ClockSeconds() {
  EFI_TIME time{};
  gRT->GetTime(&time, nullptr);
  return time.Second;
}

// Waits for `done` while the clock's seconds change at most ten times, polling every half second.
EFI_STATUS WaitForExchange(const NetworkFlag& done) {
  uint8_t seconds = ClockSeconds();
  unsigned ticks = 0;
  while (!done) {
    const uint8_t now = ClockSeconds();
    if (now != seconds) {
      seconds = now;
      if (++ticks > kClockTicksToWait) return EFI_TIMEOUT;
    }
    gBS->Stall(kPollMicroseconds);
  }
  return EFI_SUCCESS;
}

void PrintAddress(const EFI_IPv4_ADDRESS& a) {
  DebugPrint("    %d.%d.%d.%d\n", a.Addr[0], a.Addr[1], a.Addr[2], a.Addr[3]);
}

EFI_STATUS TakeLease(EFI_DHCP4_PROTOCOL* dhcp, EFI_IP4_IPCONFIG_DATA& ipConfig) {
  EFI_DHCP4_MODE_DATA mode{};
  const EFI_STATUS status = dhcp->GetModeData(dhcp, &mode);
  if (EFI_ERROR(status)) return status;
  // An exchange that ended without a lease leaves nothing to report.
  if (mode.State != Dhcp4Bound) return EFI_NO_MAPPING;
  auto* route =
      static_cast<EFI_IP4_ROUTE_TABLE*>(EngineAllocateZeroPool(sizeof(EFI_IP4_ROUTE_TABLE)));
  if (!route) return EFI_OUT_OF_RESOURCES;
  route->GatewayAddress = mode.RouterAddress;
  ipConfig = {mode.ClientAddress, mode.SubnetMask, 1, route};
  DebugPrint("Cable_Init start success:\n");
  PrintAddress(mode.ClientAddress);
  PrintAddress(mode.SubnetMask);
  PrintAddress(mode.RouterAddress);
  return EFI_SUCCESS;
}

// Configures the child to ask for mask, router and name server, and runs the exchange.
EFI_STATUS RunExchange(EFI_DHCP4_PROTOCOL* dhcp) {
  EFI_DHCP4_MODE_DATA mode{};
  EFI_STATUS status = dhcp->GetModeData(dhcp, &mode);
  if (EFI_ERROR(status)) return status;
  if (mode.State == Dhcp4Bound) {
    DebugPrint("Cable_Init DHCP already complete!\n");
    return EFI_SUCCESS;
  }
  ParameterRequest request;
  auto* option = reinterpret_cast<EFI_DHCP4_PACKET_OPTION*>(&request);
  EFI_DHCP4_CONFIG_DATA config = mode.ConfigData;
  config.OptionCount = 1;
  config.OptionList = &option;
  status = dhcp->Configure(dhcp, &config);
  if (EFI_ERROR(status)) {
    DebugPrint("Cable_Init DHCP configurature fail -%r!\n", status);
    return status;
  }
  NetworkFlag done = 0;
  EFI_EVENT event = nullptr;
  status = CreateFlagEvent(done, &event);
  if (EFI_ERROR(status)) {
    DebugPrint("Cable_Init create event fail -%r!\n", status);
    return status;
  }
  const Event owned(event);
  status = dhcp->Start(dhcp, event);
  if (EFI_ERROR(status)) {
    DebugPrint("Cable_Init start fail -%r!\n", status);
    return status;
  }
  status = WaitForExchange(done);
  if (EFI_ERROR(status)) {
    // The driver must not signal the event after it has been closed.
    dhcp->Stop(dhcp);
    DebugPrint("Cable_Init timeout fail -%r!\n", status);
  }
  return status;
}

}  // namespace

EFI_STATUS EFIAPI Cable_DeviceHandle(TELV_CABLE_PROTOCOL*, size_t* count, EFI_HANDLE** handles) {
  return LocateServiceHandles(EFI_DHCP4_SERVICE_BINDING_PROTOCOL_GUID, count, handles,
                              "Locate Handle Buffer support Ip4 Config2 = %r\n");
}

EFI_STATUS EFIAPI Cable_Init(TELV_CABLE_PROTOCOL* self, EFI_HANDLE controller,
                             EFI_IP4_IPCONFIG_DATA* ipConfig) {
  if (!self || !controller || !ipConfig) {
    DebugPrint("Cable_Init invalid parameters!\n");
    return EFI_INVALID_PARAMETER;
  }
  const EFI_HANDLE agent = self->ImageHandle;
  EFI_SERVICE_BINDING_PROTOCOL* binding = nullptr;
  EFI_HANDLE child = nullptr;
  EFI_STATUS status = gBS->OpenProtocol(controller, &EFI_DHCP4_SERVICE_BINDING_PROTOCOL_GUID,
                                        reinterpret_cast<void**>(&binding), agent, controller,
                                        EFI_OPEN_PROTOCOL_GET_PROTOCOL);
  if (!EFI_ERROR(status)) status = binding->CreateChild(binding, &child);
  if (!EFI_ERROR(status) && !child) status = EFI_LOAD_ERROR;
  if (EFI_ERROR(status)) {
    DebugPrint("Cable_Init create service child fail -%r!\n", status);
    return status;
  }

  EFI_DHCP4_PROTOCOL* dhcp = nullptr;
  status = gBS->OpenProtocol(child, &EFI_DHCP4_PROTOCOL::kGuid, reinterpret_cast<void**>(&dhcp),
                             agent, child, EFI_OPEN_PROTOCOL_BY_DRIVER);
  const bool opened = !EFI_ERROR(status);
  if (opened && !dhcp) status = EFI_LOAD_ERROR;
  if (EFI_ERROR(status)) {
    DebugPrint("Cable_Init open protocol fail -%r!\n", status);
  } else {
    status = RunExchange(dhcp);
    if (!EFI_ERROR(status)) status = TakeLease(dhcp, *ipConfig);
  }

  if (opened) gBS->CloseProtocol(child, &EFI_DHCP4_PROTOCOL::kGuid, agent, child);
  if (!EFI_ERROR(gBS->OpenProtocol(controller, &EFI_DHCP4_SERVICE_BINDING_PROTOCOL_GUID,
                                   reinterpret_cast<void**>(&binding), agent, controller,
                                   EFI_OPEN_PROTOCOL_GET_PROTOCOL)))
    binding->DestroyChild(binding, child);
  return status;
}

EFI_STATUS EFIAPI Cable_Reserved(TELV_CABLE_PROTOCOL*) {
  return EFI_SUCCESS;
}

}  // namespace qx::net
