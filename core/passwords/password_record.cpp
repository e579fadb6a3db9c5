#include "core/passwords/password_record.h"

#include <algorithm>

#include "core/hooks/hook_table.h"
#include "core/variables/variable_cache.h"

namespace qx {
namespace {

bool IsInstalled(ByteView field) {
  return std::ranges::any_of(field, [](uint8_t byte) { return byte != 0; });
}

}  // namespace

AccessLevel gSystemAccessLevel = AccessLevel::Undecided;

std::optional<PASSWORD_RECORD> GetPasswordRecord() {
  Bytes value = GetCachedSetupVariable(variable_index::kPasswordRecord);
  if (value.size() != sizeof(PASSWORD_RECORD)) {
    value = ReadSetupVariableById(variable_index::kPasswordRecord);
  }
  if (value.size() < sizeof(PASSWORD_RECORD)) return std::nullopt;
  return RecordFrom<PASSWORD_RECORD>(value);
}

PasswordSet InstalledPasswords() {
  const auto record = GetPasswordRecord();
  if (!record) return {};
  return {IsInstalled(BytesOf(record->userPassword)),
          IsInstalled(BytesOf(record->administratorPassword))};
}

Bytes CopyAndEncodePassword(std::u16string_view text, size_t size) {
  Bytes stored(size);
  if (text.empty()) return stored;
  CopyBytes(stored, BytesOfElements(text));
  DispatchHookWithArgs(HOOK_ENCODE_PASSWORD,
                       {reinterpret_cast<char16_t*>(stored.data()), size / sizeof(char16_t)});
  return stored;
}

}  // namespace qx
