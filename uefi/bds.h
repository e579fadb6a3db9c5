// The architectural protocol of boot device selection, and the marks that this phase sets.
#pragma once

#include "uefi/base.h"

struct EFI_BDS_ARCH_PROTOCOL {
  static constexpr EFI_GUID kGuid = "665E3FF6-46CC-11D4-9A38-0090273FC14D"_guid;

  void(EFIAPI* Entry)(EFI_BDS_ARCH_PROTOCOL* self);
};

// Installed, without an interface, once only the firmware's own code has run.
inline constexpr EFI_GUID EFI_DXE_SMM_READY_TO_LOCK = "60FF8964-E906-41D0-AFED-F241E974E08E"_guid;

// Installed, without an interface, on the devices that make up the system table's consoles.
inline constexpr EFI_GUID EFI_CONSOLE_IN_DEVICE = "D3B36F2B-D551-11D4-9A46-0090273FC14D"_guid;
inline constexpr EFI_GUID EFI_CONSOLE_OUT_DEVICE = "D3B36F2C-D551-11D4-9A46-0090273FC14D"_guid;
