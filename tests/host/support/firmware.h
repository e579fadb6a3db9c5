// The in-memory firmware that host tests run on. Its boot and runtime services, variables and
// status codes are up before the first test starts; a test adds what else it needs through the
// other headers of this folder. Every test has a process of its own, so nothing needs resetting.
#pragma once

#include <functional>
#include <string>

#include "runtime/device_path.h"
#include "runtime/services.h"
#include "runtime/variable.h"

namespace qx::fake {

// Makes an object that lives as long as the firmware, which outlasts the driver's globals.
template <typename T, typename... Arguments>
T& Permanent(Arguments&&... arguments) {
  static auto& keep = *new std::vector<T*>;
  return *keep.emplace_back(new T(std::forward<Arguments>(arguments)...));
}

// Time passes only through this, Stall and WaitForEvent.
void AdvanceTime(uint64_t microseconds);
uint64_t MicrosecondsSincePowerOn();

// Runs `action` once, at whatever point the clock passes that much later.
void After(uint64_t microseconds, std::function<void()> action);

EFI_TPL CurrentTpl();
size_t OpenEventCount();

// Pool allocations above this size fail.
extern size_t gLargestPoolAllocation;
// And those of exactly this size, when it is not 0.
extern size_t gFailingPoolAllocationSize;
size_t PoolBytesInUse();

// A new handle; it carries the device path when there is one.
EFI_HANDLE NewHandle(const DevicePath& path = {});

// Stores a variable as other software would.
void Plant(const VariableId& id, ByteView value, uint32_t attributes = kStoredRuntimeVariable);

// Empty when the variable does not exist.
Bytes Stored(const VariableId& id);

// Sees every SetVariable first; an error that it returns is the call's result.
extern std::function<EFI_STATUS(std::u16string_view name)>& gOnSetVariable;

// Sees every RegisterProtocolNotify first, in the same way.
extern std::function<EFI_STATUS(const EFI_GUID& protocol)>& gOnRegisterProtocolNotify;

// Thrown by ResetSystem, which never returns. Unwinding passes through the driver's frames without
// running their destructors, so leaks are no longer checked afterwards.
struct Reset {
  EFI_RESET_TYPE type;
};

// Thrown, in the same way, by hardware::Halt and by a wait that nothing will ever end.
struct Halted {};

[[noreturn]] void ResetMachine(EFI_RESET_TYPE type);
[[noreturn]] void HaltMachine();

std::string& DebugText();
std::vector<std::pair<uint32_t, uint32_t>>& StatusCodes();  // Type and value.

// Answers LoadImage. It returns what StartImage is to run, or fails the load. Until a test sets it,
// every load gives EFI_NOT_FOUND.
using ImageEntry = std::function<EFI_STATUS(EFI_HANDLE image)>;
extern std::function<Result<ImageEntry>(const DevicePath& path, ByteView source)>& gImageLoader;

// How many images that failed verification were started, which none may be.
size_t& UnverifiedImagesStarted();

// A file of the build or of the repository.
Bytes ReadHostFile(const std::string& path);

}  // namespace qx::fake
