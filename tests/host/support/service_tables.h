// How the pieces of the in-memory firmware fill in their share of the service tables.
#pragma once

#include "runtime/bytes.h"
#include "uefi/system_table.h"

namespace qx::fake {

void AddEventServices(EFI_BOOT_SERVICES& services);
void AddHandleServices(EFI_BOOT_SERVICES& services);
void AddVariableServices(EFI_RUNTIME_SERVICES& services);
void InstallConfigRouting();

// Gives `value` to a caller who offers `*size` bytes, or tells it the size that it needs.
inline EFI_STATUS Deliver(ByteView value, size_t* size, void* buffer) {
  const bool fits = value.size() <= *size;
  *size = value.size();
  if (!fits) return EFI_BUFFER_TOO_SMALL;
  CopyBytes({static_cast<uint8_t*>(buffer), value.size()}, value);
  return EFI_SUCCESS;
}

}  // namespace qx::fake
