// The handle and protocol database.
#include <algorithm>
#include <deque>
#include <list>

#include "runtime/pool.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/service_tables.h"

namespace qx::fake {

std::function<EFI_STATUS(const EFI_GUID&)>& gOnRegisterProtocolNotify =
    Permanent<std::function<EFI_STATUS(const EFI_GUID&)>>();

namespace {

// One protocol on one handle. Install refuses a second entry for the same pair, so Find has at
// most one match.
struct Installation {
  EFI_HANDLE handle;
  EFI_GUID protocol;
  // Belongs to whoever installed it; the database keeps the bare pointer and does not free it.
  void* interface;
  std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> openers;
};

// The address of this object is the registration key that callers receive. Handles wait in
// arrivals until Search takes them out.
struct Registration {
  EFI_GUID protocol;
  EFI_EVENT event;
  std::deque<EFI_HANDLE> arrivals;
};

// Both are lists because addresses of their elements are handed out: registrations as search keys,
// and the GUIDs inside installations by ProtocolsPerHandle. Growth must not move them.
struct State {
  std::list<Installation> installations;
  std::list<Registration> registrations;
};

// Made at first use, since PowerOn installs protocols before ordinary globals are constructed.
State& Database() {
  static auto& state = Permanent<State>();
  return state;
}

// The result stays valid until Uninstall removes that entry; other installations do not move it.
Installation* Find(EFI_HANDLE handle, const EFI_GUID& protocol) {
  for (Installation& installed : Database().installations) {
    if (installed.handle == handle && installed.protocol == protocol) return &installed;
  }
  return nullptr;
}

void Announce(EFI_HANDLE handle, const EFI_GUID& protocol) {
  for (Registration& registration : Database().registrations) {
    if (registration.protocol != protocol) continue;
    // Queued before the signal, because the callback may run inside SignalEvent and ask for the
    // new handle at once.
    registration.arrivals.push_back(handle);
    gBS->SignalEvent(registration.event);
  }
}

// The array passes to the caller, who returns it with FreePool.
template <typename T>
EFI_STATUS DeliverInPool(const std::vector<T>& elements, T** buffer, size_t* count) {
  *buffer = static_cast<T*>(Buffer::Copy(BytesOfElements(elements)).Release());
  *count = elements.size();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Install(EFI_HANDLE* handle, const EFI_GUID* protocol, EFI_INTERFACE_TYPE,
                          void* interface) {
  // Without a path NewHandle installs nothing, so this does not come back into Install.
  if (!*handle) *handle = NewHandle();
  if (Find(*handle, *protocol)) return EFI_INVALID_PARAMETER;
  // The entry must exist before Announce, as Search drops an arrival whose protocol is not
  // installed.
  Database().installations.push_back({*handle, *protocol, interface});
  Announce(*handle, *protocol);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Reinstall(EFI_HANDLE handle, const EFI_GUID* protocol, void* old,
                            void* interface) {
  Installation* installed = Find(handle, *protocol);
  if (!installed || installed->interface != old) return EFI_NOT_FOUND;
  // The entry is changed in place, so its openers stay. Announce then queues the handle again, and
  // those who registered can fetch the new interface.
  installed->interface = interface;
  Announce(handle, *protocol);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Uninstall(EFI_HANDLE handle, const EFI_GUID* protocol, void* interface) {
  const Installation* installed = Find(handle, *protocol);
  if (!installed || installed->interface != interface) return EFI_NOT_FOUND;
  // Arrivals that still name this handle are left in their queues; Search passes over them later.
  Database().installations.remove_if(
      [&](const Installation& other) { return &other == installed; });
  return EFI_SUCCESS;
}

// The arguments are pairs of a GUID and an interface, ended by null.
template <typename Action>
EFI_STATUS ForEachPair(void* const* arguments, Action action) {
  // Takes two slots at a time and stops at the first error. The list G1, I1, G2, I2, null gives
  // two calls.
  for (; arguments[0]; arguments += 2) {
    const EFI_STATUS status = action(static_cast<const EFI_GUID*>(arguments[0]), arguments[1]);
    if (EFI_ERROR(status)) return status;
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI InstallMultiple(EFI_HANDLE* handle, ...) {
  __builtin_ms_va_list arguments;
  __builtin_ms_va_start(arguments, handle);
  // Boot services use the Microsoft x64 calling convention, where a va_list is a plain pointer to
  // consecutive 8-byte slots. That is what lets ForEachPair read the arguments as an array; the
  // System V va_list has another layout.
  return ForEachPair(reinterpret_cast<void**>(arguments),
                     [&](const EFI_GUID* guid, void* interface) {
                       // All pairs share one handle pointer: if it holds null, the first pair
                       // creates the handle and the following ones join it.
                       return Install(handle, guid, EFI_NATIVE_INTERFACE, interface);
                     });
}

EFI_STATUS EFIAPI UninstallMultiple(EFI_HANDLE handle, ...) {
  __builtin_ms_va_list arguments;
  __builtin_ms_va_start(arguments, handle);
  return ForEachPair(
      reinterpret_cast<void**>(arguments),
      [&](const EFI_GUID* guid, void* interface) { return Uninstall(handle, guid, interface); });
}

EFI_STATUS EFIAPI Open(EFI_HANDLE handle, const EFI_GUID* protocol, void** interface,
                       EFI_HANDLE agent, EFI_HANDLE controller, uint32_t attributes) {
  if (!handle) return EFI_INVALID_PARAMETER;
  Installation* installed = Find(handle, *protocol);
  if (!installed) return EFI_UNSUPPORTED;
  // A null interface pointer is allowed, for callers that only test whether the protocol is there.
  if (interface) *interface = installed->interface;
  // Only an open with an agent is recorded, so Handle leaves no trace. Each open adds an entry
  // with a count of 1, so opening twice gives two entries and not one with a count of 2.
  if (agent) installed->openers.push_back({agent, controller, attributes, 1});
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Handle(EFI_HANDLE handle, const EFI_GUID* protocol, void** interface) {
  return Open(handle, protocol, interface, nullptr, nullptr, 0);
}

EFI_STATUS EFIAPI Close(EFI_HANDLE handle, const EFI_GUID* protocol, EFI_HANDLE agent,
                        EFI_HANDLE controller) {
  Installation* installed = Find(handle, *protocol);
  const auto matches = [&](const auto& opener) {
    return opener.AgentHandle == agent && opener.ControllerHandle == controller;
  };
  // Removes all entries of this agent and controller at once, however often they opened the
  // protocol. EFI_NOT_FOUND means there was none.
  return installed && std::erase_if(installed->openers, matches) ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI Openers(EFI_HANDLE handle, const EFI_GUID* protocol,
                          EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** entries, size_t* count) {
  const Installation* installed = Find(handle, *protocol);
  // An installed protocol that nobody has open gives success with a count of 0.
  return installed ? DeliverInPool(installed->openers, entries, count) : EFI_NOT_FOUND;
}

// The array is the caller's, but the GUIDs it points to lie in the database and last only as long
// as their installations.
EFI_STATUS EFIAPI ProtocolsPerHandle(EFI_HANDLE handle, EFI_GUID*** protocols, size_t* count) {
  std::vector<EFI_GUID*> guids;
  for (Installation& installed : Database().installations) {
    if (installed.handle == handle) guids.push_back(&installed.protocol);
  }
  return guids.empty() ? EFI_INVALID_PARAMETER : DeliverInPool(guids, protocols, count);
}

EFI_STATUS EFIAPI RegisterNotify(const EFI_GUID* protocol, EFI_EVENT event, void** registration) {
  if (gOnRegisterProtocolNotify) {
    // An error from the hook ends the call before a registration is made.
    if (const EFI_STATUS status = gOnRegisterProtocolNotify(*protocol); EFI_ERROR(status))
      return status;
  }
  // As in real firmware, a new registration also finds what was installed before it.
  Registration& added = Database().registrations.emplace_back(Registration{*protocol, event});
  // Earlier handles are queued without signalling the event, so the caller has to fetch them with
  // a first search by the new key.
  for (const Installation& installed : Database().installations) {
    if (installed.protocol == *protocol) added.arrivals.push_back(installed.handle);
  }
  *registration = &added;
  return EFI_SUCCESS;
}

// A search by registration key gives at most one handle and uses it up, so repeated calls walk
// through the arrivals. Other searches change nothing and give handles in the order they were
// first installed with a matching protocol.
std::vector<EFI_HANDLE> Search(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol, void* key) {
  std::vector<EFI_HANDLE> handles;
  if (type == ByRegisterNotify) {
    auto& registration = *static_cast<Registration*>(key);
    // pop_front also runs after the round that found a handle, which is how that handle is
    // consumed. With A, B and C queued and A's protocol uninstalled, A is dropped, B is returned
    // and C stays for the next call.
    for (auto& arrivals = registration.arrivals; handles.empty() && !arrivals.empty();
         arrivals.pop_front()) {
      if (Find(arrivals.front(), registration.protocol)) handles.push_back(arrivals.front());
    }
    return handles;
  }
  for (const Installation& installed : Database().installations) {
    // AllHandles is tested first, so protocol may be null for that search.
    const bool wanted = type == AllHandles || installed.protocol == *protocol;
    // Under AllHandles a handle with three protocols comes up three times but must be listed once.
    if (wanted && std::ranges::count(handles, installed.handle) == 0)
      handles.push_back(installed.handle);
  }
  return handles;
}

// *size counts bytes here, while the count of LocateHandleBuffer is in handles.
EFI_STATUS EFIAPI LocateHandle(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol, void* key,
                               size_t* size, EFI_HANDLE* buffer) {
  const auto handles = Search(type, protocol, key);
  return handles.empty() ? EFI_NOT_FOUND : Deliver(BytesOfElements(handles), size, buffer);
}

EFI_STATUS EFIAPI LocateHandleBuffer(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol,
                                     void* key, size_t* count, EFI_HANDLE** buffer) {
  const auto handles = Search(type, protocol, key);
  *count = 0;
  return handles.empty() ? EFI_NOT_FOUND : DeliverInPool(handles, buffer, count);
}

EFI_STATUS EFIAPI Locate(const EFI_GUID* protocol, void* registration, void** interface) {
  // With a registration this takes its next arrival; without one it takes the first handle that
  // has the protocol.
  const auto handles = Search(registration ? ByRegisterNotify : ByProtocol, protocol, registration);
  *interface = nullptr;
  return handles.empty() ? EFI_NOT_FOUND : Handle(handles.front(), protocol, interface);
}

// Finds the handle whose device path is the longest prefix of *path, then moves *path past that
// prefix. If the best candidate matches 30 bytes, *path advances by 30 to the nodes that remain;
// without a match it does not move.
EFI_STATUS EFIAPI LocatePath(const EFI_GUID* protocol, const EFI_DEVICE_PATH_PROTOCOL** path,
                             EFI_HANDLE* device) {
  const DevicePath wanted(*path);
  size_t longest = 0;
  for (EFI_HANDLE handle : Search(ByProtocol, protocol, nullptr)) {
    const DevicePath candidate = DevicePath::OfHandle(handle);
    // Leaves out the four-byte end node, which closes the candidate but is not part of the prefix.
    const size_t length = candidate.AsBytes().size() - sizeof **path;
    // A tie keeps the handle found first, and a path with no nodes has length 0 and cannot win.
    if (length <= longest || !wanted.StartsWith(candidate)) continue;
    longest = length;
    *device = handle;
  }
  *path = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(
      reinterpret_cast<const uint8_t*>(*path) + longest);
  return longest == 0 ? EFI_NOT_FOUND : EFI_SUCCESS;
}

// The host has no drivers to bind; a test that cares puts its own function into gBS.
EFI_STATUS EFIAPI Connect(EFI_HANDLE, EFI_HANDLE*, const EFI_DEVICE_PATH_PROTOCOL*, BOOLEAN) {
  return EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI Disconnect(EFI_HANDLE, EFI_HANDLE, EFI_HANDLE) {
  return EFI_SUCCESS;
}

}  // namespace

EFI_HANDLE NewHandle(const DevicePath& path) {
  // The address of the kept copy serves as the handle. Permanent objects are not freed, so no two
  // handles are equal.
  DevicePath& kept = Permanent<DevicePath>(path);
  EFI_HANDLE handle = &kept;
  // The interface points into the kept copy, because the caller's path may be gone while the
  // protocol is still installed.
  if (!path.Empty()) InstallProtocol(handle, *const_cast<EFI_DEVICE_PATH_PROTOCOL*>(kept.Get()));
  return handle;
}

void AddHandleServices(EFI_BOOT_SERVICES& services) {
  services.InstallProtocolInterface = Install;
  services.ReinstallProtocolInterface = Reinstall;
  services.UninstallProtocolInterface = Uninstall;
  services.InstallMultipleProtocolInterfaces = InstallMultiple;
  services.UninstallMultipleProtocolInterfaces = UninstallMultiple;
  services.HandleProtocol = Handle;
  services.OpenProtocol = Open;
  services.CloseProtocol = Close;
  services.OpenProtocolInformation = Openers;
  services.ProtocolsPerHandle = ProtocolsPerHandle;
  services.RegisterProtocolNotify = RegisterNotify;
  services.LocateHandle = LocateHandle;
  services.LocateHandleBuffer = LocateHandleBuffer;
  services.LocateProtocol = Locate;
  services.LocateDevicePath = LocatePath;
  services.ConnectController = Connect;
  services.DisconnectController = Disconnect;
}

}  // namespace qx::fake
