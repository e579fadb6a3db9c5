// What the Secure Boot key variables hold compared with their defaults, for setup to show.
#pragma once

#include "uefi/base.h"

namespace qx {

// What "SecureVarPresent" says of each key variable.
enum class KEY_VARIABLE_STATE : uint8_t {
  Absent = 0,
  Present = 1,
  AsDefault = 2,
  DefaultAndMore = 3,
  TestCertificate = 4,
};

// HOOK_DEFAULTS_APPLIED and HOOK_CHANGES_DISCARDED. A key variable that is not a clean run of
// signature lists ends it with EFI_SECURITY_VIOLATION, and nothing is written.
EFI_STATUS ClassifySecureBootVariables();

// Puts "SecureVarPresent" and the standard Secure Boot state into the forms that are open.
EFI_STATUS ReadSecureBootState();

}  // namespace qx
