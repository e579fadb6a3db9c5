// Small members of the engine's hooks around the boot menu, legacy boots and the reset that ends
// setup.
#pragma once

namespace qx {

// HOOK_LAUNCH_POPUP_CHOICE: notes that the boot menu was used, then boots its choice.
void SetBbsPopupCalled();

// HOOK_LEGACY_BOOT_RETURNED.
void ClearLastBoot();

// HOOK_BEFORE_SETUP_RESET: SATA drives whose security is enabled are not to keep their software
// settings over the reset, which would keep them unlocked.
void DisableAtaSettingsPreservation();

}  // namespace qx
