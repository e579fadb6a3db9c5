// The boot mode that follows from Secure Boot and from a forced compatibility module, derived once
// the module that decides it has spoken.
#pragma once

#include "uefi/base.h"

namespace qx {

// HOOK_SETUP_PLATFORM_INIT.
EFI_STATUS ForceCsmWithoutVga();

// The notify function of the boot-mode module's arrival.
void EFIAPI DeriveBootModeSettings(EFI_EVENT event, void* context);

}  // namespace qx
