// The firmware's service tables and typed access to protocols. A protocol type names its GUID as
// `kGuid`; a lookup gives null when the protocol is absent.
#pragma once

#include <vector>

#include "uefi/system_table.h"

namespace qx {

extern EFI_HANDLE gImageHandle;
extern EFI_SYSTEM_TABLE* gST;
extern EFI_BOOT_SERVICES* gBS;
extern EFI_RUNTIME_SERVICES* gRT;

// Sets the globals above; the entry point does it before any constructor runs.
void InitializeServices(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable);

// Every image defines this; it is called once the C++ runtime is up.
EFI_STATUS ImageMain(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable);

void* LocateInterface(const EFI_GUID& protocol);
void* HandleInterface(EFI_HANDLE handle, const EFI_GUID& protocol);
bool HasProtocol(EFI_HANDLE handle, const EFI_GUID& protocol);
std::vector<EFI_HANDLE> LocateHandles(const EFI_GUID& protocol);
std::vector<EFI_HANDLE> LocateAllHandles();

template <typename Protocol>
Protocol* LocateProtocol() {
  return static_cast<Protocol*>(LocateInterface(Protocol::kGuid));
}

template <typename Protocol>
Protocol* HandleProtocol(EFI_HANDLE handle) {
  return static_cast<Protocol*>(HandleInterface(handle, Protocol::kGuid));
}

template <typename Protocol>
std::vector<EFI_HANDLE> LocateHandles() {
  return LocateHandles(Protocol::kGuid);
}

// A null `handle` receives a new one.
template <typename Protocol>
EFI_STATUS InstallProtocol(EFI_HANDLE& handle, Protocol& interface) {
  return gBS->InstallProtocolInterface(&handle, &Protocol::kGuid, EFI_NATIVE_INTERFACE, &interface);
}

// Installs on a handle of its own.
template <typename Protocol>
EFI_STATUS InstallProtocol(Protocol& interface) {
  EFI_HANDLE handle = nullptr;
  return InstallProtocol(handle, interface);
}

template <typename Protocol>
EFI_STATUS UninstallProtocol(EFI_HANDLE handle, Protocol& interface) {
  return gBS->UninstallProtocolInterface(handle, &Protocol::kGuid, &interface);
}

std::vector<EFI_GUID> ProtocolsOnHandle(EFI_HANDLE handle);
std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> ProtocolOpeners(EFI_HANDLE handle,
                                                                 const EFI_GUID& protocol);

// The first configuration table with this GUID, or null.
void* GetConfigurationTable(const EFI_GUID& guid);

}  // namespace qx
