#include "frontend/popups/password_check.h"

#include <algorithm>

#include "core/passwords/drive_passwords.h"
#include "core/passwords/password_record.h"
#include "core/variables/variable_cache.h"
#include "core/variables/variable_index.h"
#include "forms/controls/callbacks.h"
#include "forms/controls/values.h"
#include "forms/ifr/ifr_fields.h"

namespace qx {
namespace {

bool IsDrivePassword(const SETUP_CONTROL& control) {
  return control.variableIndex == variable_index::kDriveSecurity;
}

// The engine's own password variables keep their passwords in capitals.
bool KeepsCapitals(const SETUP_CONTROL& control) {
  return control.variableIndex == variable_index::kPasswordRecord || IsDrivePassword(control);
}

size_t StorageWidth(const SETUP_CONTROL& control) {
  return IfrGetStorageWidth(control.ifr);
}

bool LengthAllowed(const SETUP_CONTROL& control, const SecretText& text) {
  return IfrGetMinimum(control.ifr) <= text.size() && text.size() <= IfrGetMaximum(control.ifr);
}

// The field as the control stores it: encoded in the engine's password variables, else as typed.
SecretBytes StoredForm(const SETUP_CONTROL& control, const SecretText& text) {
  if (!text.empty() && IsPasswordVariableControl(control)) {
    return SecretBytes(CopyAndEncodePassword(text.View(), StorageWidth(control)));
  }
  return text.Field(StorageWidth(control));
}

SecretBytes CachedField(const SETUP_CONTROL& control) {
  SecretBytes field(Bytes(StorageWidth(control), 0));
  if (EFI_ERROR(
          GetVariableCacheRange(control.variableIndex, IfrGetVarOffset(control), field.Span()))) {
    return {};
  }
  return field;
}

bool CurrentMatches(const SETUP_CONTROL& control, SecretText& current) {
  if (IsDrivePassword(control)) {
    return !EFI_ERROR(CheckHddPasswordControl(control, current.Span(), true));
  }
  const SecretBytes stored = CachedField(control);
  const SecretBytes typed = StoredForm(control, current);
  return !stored.View().empty() && std::ranges::equal(stored.View(), typed.View());
}

bool CacheHolds(const SETUP_CONTROL& control, ByteView value) {
  const SecretBytes cached = CachedField(control);
  return !cached.View().empty() && std::ranges::equal(cached.View(), value);
}

// Into the variable cache, for every control that the drive does not take.
bool WriteToCache(const SETUP_CONTROL& control, const SecretText& text, SecretBytes& written) {
  written = StoredForm(control, text);
  return !EFI_ERROR(
      SetVariableCacheRange(control.variableIndex, IfrGetVarOffset(control), written.View()));
}

// A driver that refuses the value leaves its old one in the cache.
bool DriverKeptValue(const SETUP_CONTROL& control, ByteView written) {
  if (!control.callback) return true;
  const EFI_STATUS status = InvokeControlCallback(control, CallbackSelector::Change);
  return !EFI_ERROR(status) || (!written.empty() && CacheHolds(control, written));
}

}  // namespace

size_t PasswordCapacity(const SETUP_CONTROL& control) {
  return std::min<size_t>(IfrGetMaximum(control.ifr), StorageWidth(control) / sizeof(char16_t));
}

bool StoredPasswordIsSet(const SETUP_CONTROL& control) {
  const SecretBytes stored = CachedField(control);
  const ByteView bytes = stored.View();
  return bytes.size() < sizeof(char16_t) || bytes[0] != 0 || bytes[1] != 0;
}

bool ControlHasPassword(const SETUP_CONTROL& control) {
  if (IsDrivePassword(control)) return !EFI_ERROR(CheckHddPasswordControl(control, {}, false));
  return StoredPasswordIsSet(control);
}

bool StoreControlPassword(const SETUP_CONTROL& control, SecretText& text) {
  {
    const SecretBytes plain = text.Field(StorageWidth(control));
    KeepControlNewValue(&control, plain.View());
  }
  KeepControlOldValue(&control);
  SecretBytes written;
  const EFI_STATUS drive = SetHddPasswordFromControl(control, text.Span());
  const bool stored =
      drive == EFI_UNSUPPORTED ? WriteToCache(control, text, written) : !EFI_ERROR(drive);
  if (!stored) {
    KeepControlNewValue(nullptr);
    KeepControlOldValue(nullptr);
    return false;
  }
  RefreshHddSecurityVariable();
  return DriverKeptValue(control, written.View());
}

PASSWORD_CHECK CheckPasswordEntries(const SETUP_CONTROL& control, PASSWORD_TEXTS texts,
                                    bool passwordIsSet) {
  if (KeepsCapitals(control)) {
    texts.current.UpperCase();
    texts.typed.UpperCase();
    texts.confirm.UpperCase();
  }
  if (!texts.current.empty()) {
    if (!CurrentMatches(control, texts.current)) return PASSWORD_CHECK::WrongCurrent;
    // The warning asks before anything is cleared; a drive is cleared by a store.
    if (texts.typed.empty() && texts.confirm.empty() && !IsDrivePassword(control)) {
      return PASSWORD_CHECK::ClearAsked;
    }
  } else if (passwordIsSet) {
    return PASSWORD_CHECK::Invalid;
  }
  if (!LengthAllowed(control, texts.typed) || !LengthAllowed(control, texts.confirm) ||
      texts.typed.View() != texts.confirm.View()) {
    return PASSWORD_CHECK::Invalid;
  }
  return StoreControlPassword(control, texts.confirm) ? PASSWORD_CHECK::Stored
                                                      : PASSWORD_CHECK::Invalid;
}

}  // namespace qx
