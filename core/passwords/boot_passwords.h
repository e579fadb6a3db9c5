// The system passwords asked for at boot: the first when the console comes up, the second before
// setup or the boot menu. They decide gSystemAccessLevel, once per boot.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/passwords/password_record.h"

namespace qx {

inline constexpr size_t kPasswordTries = 3;

// Also writes "SystemAccess", except for the undecided level.
EFI_STATUS SetSystemAccess(AccessLevel level);

// 1 when it asked and the password was given, 0 when there was nothing to ask. Three wrong
// passwords stop the machine.
uint8_t PromptFirstPassword();

// Grants full access at once when there is no second password; stops the machine as above.
void PromptSecondPassword();

// The level that the password given allows; undecided when the tries ran out.
AccessLevel PromptSetupPasswordAtBoot(size_t& tries);

// Keeps reading keys, for ever. Only a reset gets past it.
[[noreturn]] void StopMachine();

}  // namespace qx
