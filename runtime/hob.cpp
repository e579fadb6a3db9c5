#include "runtime/hob.h"

#include "runtime/services.h"

namespace qx {

const EFI_HOB_GENERIC_HEADER* GetHobList() {
  return static_cast<const EFI_HOB_GENERIC_HEADER*>(GetConfigurationTable(EFI_HOB_LIST_GUID));
}

std::optional<EFI_BOOT_MODE> GetBootMode() {
  const EFI_HOB_GENERIC_HEADER* first = GetHobList();
  if (!first || first->HobType != EFI_HOB_TYPE_HANDOFF) return std::nullopt;
  return reinterpret_cast<const EFI_HOB_HANDOFF_INFO_TABLE*>(first)->BootMode;
}

const EFI_HOB_UEFI_CAPSULE* GetNextCapsuleHob(const EFI_HOB_GENERIC_HEADER* hob) {
  while (hob && hob->HobType != EFI_HOB_TYPE_END_OF_HOB_LIST && hob->HobLength >= sizeof *hob) {
    hob = reinterpret_cast<const EFI_HOB_GENERIC_HEADER*>(reinterpret_cast<const uint8_t*>(hob) +
                                                          hob->HobLength);
    if (hob->HobType == EFI_HOB_TYPE_UEFI_CAPSULE)
      return reinterpret_cast<const EFI_HOB_UEFI_CAPSULE*>(hob);
  }
  return nullptr;
}

}  // namespace qx
