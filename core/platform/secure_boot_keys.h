// What the Secure Boot key variables hold compared with their defaults, for setup to show.
#pragma once

#include "core/platform/key_variable_contents.h"
#include "uefi/base.h"

namespace qx {

// HOOK_DEFAULTS_APPLIED and HOOK_CHANGES_DISCARDED. A key variable that is not a clean run of
// signature lists ends it with EFI_SECURITY_VIOLATION, and nothing is written.
EFI_STATUS ClassifySecureBootVariables();

// Puts "SecureVarPresent" and the standard Secure Boot state into the forms that are open.
EFI_STATUS ReadSecureBootState();

}  // namespace qx
