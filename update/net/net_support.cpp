#include "update/net/net_support.h"

#include "runtime/debug.h"
#include "runtime/services.h"

namespace qx::net {

EFI_HANDLE gNetworkController = nullptr;
EFI_IPv4_ADDRESS gStationAddress{};
EFI_IPv4_ADDRESS gDnsServerAddress{};
EFI_IPv4_ADDRESS gServerAddress{};

void EFIAPI SetNetworkFlag(EFI_EVENT, void* flag) {
  *static_cast<NetworkFlag*>(flag) = 1;
}

EFI_STATUS CreateFlagEvent(NetworkFlag& flag, EFI_EVENT* event) {
  return gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, SetNetworkFlag,
                          const_cast<uint8_t*>(&flag), event);
}

EFI_STATUS LocateServiceHandles(const EFI_GUID& binding, size_t* count, EFI_HANDLE** handles,
                                const char* complaint) {
  const EFI_STATUS status = gBS->LocateHandleBuffer(ByProtocol, &binding, nullptr, count, handles);
  if (EFI_ERROR(status)) DebugPrint(complaint, status);
  return status;
}

}  // namespace qx::net
