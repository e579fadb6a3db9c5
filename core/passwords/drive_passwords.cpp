#include "core/passwords/drive_passwords.h"

#include <algorithm>

#include "core/post/post_services.h"
#include "core/strings/hii_strings.h"
#include "core/variables/variable_cache.h"
#include "runtime/record_variable.h"
#include "runtime/text.h"

namespace qx {
namespace {

constexpr uint16_t kUserPasswordOffset = offsetof(DRIVE_SECURITY_RECORD, userPassword);

std::span<char16_t> UpToTerminator(std::span<char16_t> text) {
  return text.first(std::ranges::find(text, u'\0') - text.begin());
}

// The drive takes the low byte of each character.
DrivePassword AsciiPassword(std::span<const char16_t> text) {
  DrivePassword password;
  const size_t length = std::min(text.size(), kDrivePasswordBytes - 1);
  for (size_t i = 0; i < length; ++i) password.data()[i] = static_cast<uint8_t>(text[i]);
  return password;
}

std::optional<uint16_t> ReadStatus(DRIVE_SECURITY_PROTOCOL& security) {
  uint16_t status = 0;
  if (EFI_ERROR(security.ReturnSecurityStatus(&security, &status))) return std::nullopt;
  return status;
}

DRIVE_PASSWORD_CONTROL ControlAt(uint16_t offset) {
  return offset == kUserPasswordOffset ? DRIVE_PASSWORD_CONTROL::User
                                       : DRIVE_PASSWORD_CONTROL::Master;
}

// Through the table, whose box the graphical setup replaces with its own while it runs.
void TellUnsupported() {
  uint8_t result = kNoButton;
  gPostServices.MessageBox(nullptr, OwnText(StringId::DrivePasswordUnsupported).c_str(),
                           MESSAGE_BOX_TYPE::Ok, &result);
}

}  // namespace

size_t gCurrentHddIndex;

EFI_STATUS CheckDrivePassword(std::span<char16_t> text, HDD_SECURITY_ENTRY& entry,
                              DRIVE_PASSWORD_CONTROL control) {
  text = UpToTerminator(text);
  UpperCaseString(text);
  const DrivePassword password = AsciiPassword(text);
  if (EFI_ERROR(entry.interface->UnlockPassword(entry.interface, control, password.data()))) {
    return EFI_ACCESS_DENIED;
  }
  entry.password = password;
  entry.locked = false;
  if (control == DRIVE_PASSWORD_CONTROL::Master) entry.unlockedWithMaster = true;
  return EFI_SUCCESS;
}

bool SetHddPassword(size_t driveIndex, std::span<char16_t> text, DRIVE_PASSWORD_CONTROL control) {
  text = UpToTerminator(text);
  UpperCaseString(text);
  HDD_SECURITY_ENTRY* entry = GetHddSecurityEntry(driveIndex);
  if (!entry) {
    TellUnsupported();
    return false;
  }
  DRIVE_SECURITY_PROTOCOL& security = *entry->interface;
  ReadStatus(security);
  const auto status = ReadStatus(security);
  if (!status || (*status & kDriveSecurityLocked)) return false;

  if (text.empty()) {
    return !EFI_ERROR(security.DisablePassword(&security, control, entry->password.data()));
  }
  const DrivePassword password = AsciiPassword(text);
  return !EFI_ERROR(
      security.SetPassword(&security, control, password.data(), kDrivePasswordRevision));
}

void GetHddSecurityStatus(DRIVE_SECURITY_RECORD& record, size_t driveIndex) {
  gCurrentHddIndex = driveIndex;
  HDD_SECURITY_ENTRY* entry = GetHddSecurityEntry(driveIndex);
  if (!entry) return;
  DRIVE_SECURITY_PROTOCOL& security = *entry->interface;

  const struct {
    uint16_t bit;
    uint16_t DRIVE_SECURITY_RECORD::*field;
  } kStates[] = {{kDriveSecuritySupported, &DRIVE_SECURITY_RECORD::supported},
                 {kDriveSecurityEnabled, &DRIVE_SECURITY_RECORD::enabled},
                 {kDriveSecurityLocked, &DRIVE_SECURITY_RECORD::locked},
                 {kDriveSecurityFrozen, &DRIVE_SECURITY_RECORD::frozen}};
  for (const auto& [bit, field] : kStates) {
    if (const auto status = ReadStatus(security)) record.*field = (*status & bit) ? 1 : 0;
  }

  uint32_t flags = 0;
  if (EFI_ERROR(security.ReturnPasswordFlags(&security, &flags))) return;
  record.userPasswordSet = (flags & kDriveUserPasswordSet) ? 1 : 0;
  record.masterPasswordSet = (flags & kDriveMasterPasswordSet) ? 1 : 0;
  record.readOnly = record.locked || entry->unlockedWithMaster || !record.userPasswordSet;
  const auto items = ReadRecordVariable<BOARD_ITEM_CONTROL>();
  if (items && items->showMasterPasswordState == 1) {
    record.showMasterPassword = record.masterPasswordSet;
  }
}

EFI_STATUS CheckHddPasswordControl(const SETUP_CONTROL& control, std::span<char16_t> text,
                                   bool apply) {
  const Bytes cached = GetCachedSetupVariable(variable_index::kDriveSecurity);
  if (cached.size() < sizeof(DRIVE_SECURITY_RECORD)) return EFI_NOT_FOUND;
  const auto record = RecordFrom<DRIVE_SECURITY_RECORD>(cached);
  if (!record.enabled) return EFI_UNSUPPORTED;
  const DRIVE_PASSWORD_CONTROL which = ControlAt(IfrGetVarOffset(control));
  if (which == DRIVE_PASSWORD_CONTROL::Master && !record.masterPasswordSet) {
    return EFI_UNSUPPORTED;
  }
  if (!apply) return EFI_SUCCESS;
  HDD_SECURITY_ENTRY* entry = GetHddSecurityEntry(gCurrentHddIndex);
  if (!entry || EFI_ERROR(CheckDrivePassword(text, *entry, which))) return EFI_UNSUPPORTED;
  return EFI_SUCCESS;
}

EFI_STATUS SetHddPasswordFromControl(const SETUP_CONTROL& control, std::span<char16_t> text) {
  if (control.variableIndex != variable_index::kDriveSecurity) return EFI_UNSUPPORTED;
  // The drive's refusal is the caller's to report; it must not pass for success.
  if (!SetHddPassword(gCurrentHddIndex, text, ControlAt(IfrGetVarOffset(control)))) {
    return EFI_DEVICE_ERROR;
  }
  return EFI_SUCCESS;
}

void RefreshHddSecurityVariable() {
  if (gVariableCache.size() <= variable_index::kDriveSecurity) return;
  Bytes value = GetCachedSetupVariable(variable_index::kDriveSecurity);
  if (value.size() < sizeof(DRIVE_SECURITY_RECORD)) return;
  auto record = RecordFrom<DRIVE_SECURITY_RECORD>(value);
  GetHddSecurityStatus(record, gCurrentHddIndex);
  CopyBytes(value, BytesOf(record));
  SetVariableCacheRange(variable_index::kDriveSecurity, 0, value);
}

}  // namespace qx
