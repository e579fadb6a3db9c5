#include "runtime/services.h"

#include <span>

#include "runtime/pool.h"

namespace qx {

EFI_HANDLE gImageHandle;
EFI_SYSTEM_TABLE* gST;
EFI_BOOT_SERVICES* gBS;
EFI_RUNTIME_SERVICES* gRT;

namespace {

template <typename T>
std::vector<T> TakeArray(T* elements, size_t count) {
  const PoolPtr<T> owner(elements);
  return std::vector<T>(elements, elements + count);
}

std::vector<EFI_HANDLE> SearchHandles(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol) {
  size_t count = 0;
  EFI_HANDLE* handles = nullptr;
  if (EFI_ERROR(gBS->LocateHandleBuffer(type, protocol, nullptr, &count, &handles))) return {};
  return TakeArray(handles, count);
}

}  // namespace

void InitializeServices(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
  gImageHandle = image;
  gST = systemTable;
  gBS = systemTable->BootServices;
  gRT = systemTable->RuntimeServices;
}

void* LocateInterface(const EFI_GUID& protocol) {
  void* interface = nullptr;
  return EFI_ERROR(gBS->LocateProtocol(&protocol, nullptr, &interface)) ? nullptr : interface;
}

void* HandleInterface(EFI_HANDLE handle, const EFI_GUID& protocol) {
  void* interface = nullptr;
  return EFI_ERROR(gBS->HandleProtocol(handle, &protocol, &interface)) ? nullptr : interface;
}

bool HasProtocol(EFI_HANDLE handle, const EFI_GUID& protocol) {
  void* interface = nullptr;
  return !EFI_ERROR(gBS->HandleProtocol(handle, &protocol, &interface));
}

std::vector<EFI_HANDLE> LocateHandles(const EFI_GUID& protocol) {
  return SearchHandles(ByProtocol, &protocol);
}

std::vector<EFI_HANDLE> LocateAllHandles() {
  return SearchHandles(AllHandles, nullptr);
}

std::vector<EFI_GUID> ProtocolsOnHandle(EFI_HANDLE handle) {
  size_t count = 0;
  EFI_GUID** guids = nullptr;
  if (EFI_ERROR(gBS->ProtocolsPerHandle(handle, &guids, &count))) return {};
  std::vector<EFI_GUID> protocols;
  for (const EFI_GUID* guid : TakeArray(guids, count)) protocols.push_back(*guid);
  return protocols;
}

std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> ProtocolOpeners(EFI_HANDLE handle,
                                                                 const EFI_GUID& protocol) {
  size_t count = 0;
  EFI_OPEN_PROTOCOL_INFORMATION_ENTRY* entries = nullptr;
  if (EFI_ERROR(gBS->OpenProtocolInformation(handle, &protocol, &entries, &count))) return {};
  return TakeArray(entries, count);
}

void* GetConfigurationTable(const EFI_GUID& guid) {
  for (const auto& entry : std::span(gST->ConfigurationTable, gST->NumberOfTableEntries)) {
    if (entry.VendorGuid == guid) return entry.VendorTable;
  }
  return nullptr;
}

}  // namespace qx
