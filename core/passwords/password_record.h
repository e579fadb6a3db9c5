// The record that holds the two system passwords, and the access that they have given.
#pragma once

#include <optional>
#include <string_view>

#include "runtime/bytes.h"
#include "uefi/board/setup_variables.h"

namespace qx {

// From the cache, or from storage when the cache has no whole record.
std::optional<PASSWORD_RECORD> GetPasswordRecord();

struct PasswordSet {
  bool first = false;   // The user's.
  bool second = false;  // The administrator's.
};
PasswordSet InstalledPasswords();

// The text as it is stored in a field of `size` bytes; all zero for an empty text.
Bytes CopyAndEncodePassword(std::u16string_view text, size_t size);

enum class AccessLevel : uint32_t { Undecided = 0, Restricted = 1, Full = 2 };

// What the passwords given at boot allow. Restricted access does not reach setup.
extern AccessLevel gSystemAccessLevel;

}  // namespace qx
