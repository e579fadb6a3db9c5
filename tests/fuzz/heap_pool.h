// Pool memory from the C heap, for the fuzzers of readers that allocate, with a limit that
// stands in for an exhausted pool.
#pragma once

#include <cstdlib>

#include "runtime/services.h"

namespace qx::fuzz {

inline constexpr size_t kLargestPoolAllocation = 64 << 20;

inline size_t gLargestPoolAllocation = kLargestPoolAllocation;

inline EFI_STATUS EFIAPI HeapAllocatePool(EFI_MEMORY_TYPE, size_t size, void** memory) {
  *memory = size <= gLargestPoolAllocation ? std::malloc(size) : nullptr;
  return *memory ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

inline EFI_STATUS EFIAPI HeapFreePool(void* memory) {
  std::free(memory);
  return EFI_SUCCESS;
}

// A smaller limit keeps a reader that fills what it allocates from spending its runs on that.
inline void UseHeapPool(size_t largest = kLargestPoolAllocation) {
  gLargestPoolAllocation = largest;
  static EFI_BOOT_SERVICES services{.AllocatePool = HeapAllocatePool, .FreePool = HeapFreePool};
  gBS = &services;
}

}  // namespace qx::fuzz
