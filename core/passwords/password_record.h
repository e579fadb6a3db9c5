// The record that holds the two system passwords, and with them the logo setting.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "runtime/variable.h"

namespace qx {

inline constexpr VariableId kPasswordRecordVariable{u"ORVVQSSetup",
                                                    "C811FA38-42C8-4579-A9BB-60E94EDDFB34"_guid};

inline constexpr size_t kPasswordFieldSize = 40;

// All zero when the password is not installed.
using PasswordField = std::array<uint8_t, kPasswordFieldSize>;

enum class LogoSetting : uint8_t { Off = 0, Centred = 1, Full = 2 };

struct PASSWORD_RECORD {
  PasswordField first;
  PasswordField second;
  LogoSetting logo;
};
static_assert(sizeof(PASSWORD_RECORD) == 81);

// From the cache, or from storage when the cache has no whole record.
std::optional<PASSWORD_RECORD> GetPasswordRecord();

struct PasswordSet {
  bool first = false;
  bool second = false;
};
PasswordSet InstalledPasswords();

// The text as it is stored in a field of `size` bytes; all zero for an empty text.
Bytes CopyAndEncodePassword(std::u16string_view text, size_t size);

enum class AccessLevel : uint32_t { Undecided = 0, Restricted = 1, Full = 2 };

// What the passwords given at boot allow. Restricted access does not reach setup.
extern AccessLevel gSystemAccessLevel;

}  // namespace qx
