// What the network helpers share: completion flags that token notify functions set, bounded
// polling, handle lookup by service binding, the records that live in the pool, and the
// controller that the last connect was made on.
#pragma once

#include <new>

#include "runtime/event.h"
#include "runtime/pool.h"
#include "uefi/ip4.h"
#include "uefi/service_binding.h"

namespace qx::net {

// Written by notify functions at TPL_CALLBACK and polled at the caller's level.
using NetworkFlag = volatile uint8_t;

// The notify function of a token's event; the context is the NetworkFlag to set.
void EFIAPI SetNetworkFlag(EFI_EVENT event, void* flag);

// A signal-type event whose notify function sets `flag`.
EFI_STATUS CreateFlagEvent(NetworkFlag& flag, EFI_EVENT* event);

// Calls `poll` until `done` is set or `span` (in units of 100 ns) has passed: EFI_SUCCESS,
// EFI_TIMEOUT, or the failure to create the timer.
template <typename Poll>
EFI_STATUS PollUntil(const NetworkFlag& done, uint64_t span, Poll poll) {
  NetworkFlag expired = 0;
  const Result<Event> timer =
      CreateTimerEvent(TimerRelative, span, SetNetworkFlag, const_cast<uint8_t*>(&expired));
  if (!timer) return timer.Status();
  while (!done) {
    if (expired) return EFI_TIMEOUT;
    poll();
  }
  return EFI_SUCCESS;
}

// LocateHandleBuffer by a service binding; the buffer is the caller's. A failure writes the line.
EFI_STATUS LocateServiceHandles(const EFI_GUID& binding, size_t* count, EFI_HANDLE** handles,
                                const char* complaint);

// A zero-filled record in the pool for the caller to keep, or null. It is never freed.
template <typename T>
T* NewPoolRecord() {
  void* memory = EngineAllocateZeroPool(sizeof(T));
  return memory ? new (memory) T{} : nullptr;
}

// Adds each route with a gateway through `add`, which returns a status; stops at the first failure.
template <typename Add>
EFI_STATUS AddGatewayRoutes(const EFI_IP4_IPCONFIG_DATA* config, Add add) {
  if (!config || !config->RouteTable) return EFI_SUCCESS;
  for (uint32_t i = 0; i < config->RouteTableSize; ++i) {
    EFI_IP4_ROUTE_TABLE& route = config->RouteTable[i];
    const EFI_IPv4_ADDRESS none{};
    if (CompareMemory(&route.GatewayAddress, &none, sizeof none) == 0) continue;
    if (const EFI_STATUS status = add(route); EFI_ERROR(status)) return status;
  }
  return EFI_SUCCESS;
}

// The controller of the last DNS or HTTP connect.
extern EFI_HANDLE gNetworkController;

// The station and resolver addresses that the updater sets before DNSInit, and the server's
// address that a successful query finds and the TCP connection goes to.
extern EFI_IPv4_ADDRESS gStationAddress;
extern EFI_IPv4_ADDRESS gDnsServerAddress;
extern EFI_IPv4_ADDRESS gServerAddress;

}  // namespace qx::net
