#include "board/drive_lock/lockable_drive.h"

namespace qx {
namespace {

// A drive refuses every further password after this many wrong ones, until it is powered off.
constexpr unsigned kAttemptLimit = 5;

LOCKABLE_DRIVE& DriveOf(DRIVE_SECURITY_PROTOCOL* self) {
  return *reinterpret_cast<LOCKABLE_DRIVE*>(self);
}

std::string Text(const uint8_t* password) {
  std::string text;
  for (size_t i = 0; password && i + 1 < kDrivePasswordBytes && password[i]; ++i) {
    text += static_cast<char>(password[i]);
  }
  return text;
}

const std::string& PasswordOf(const LOCKABLE_DRIVE& drive, DRIVE_PASSWORD_CONTROL control) {
  return control == DRIVE_PASSWORD_CONTROL::User ? drive.userPassword : drive.masterPassword;
}

bool Matches(LOCKABLE_DRIVE& drive, DRIVE_PASSWORD_CONTROL control, const uint8_t* password) {
  const std::string& stored = PasswordOf(drive, control);
  if (!stored.empty() && Text(password) == stored) return true;
  ++drive.wrongPasswords;
  return false;
}

EFI_STATUS EFIAPI ReturnSecurityStatus(DRIVE_SECURITY_PROTOCOL* self, uint16_t* status) {
  if (!status) return EFI_INVALID_PARAMETER;
  const LOCKABLE_DRIVE& drive = DriveOf(self);
  *status = kDriveSecuritySupported;
  if (!drive.userPassword.empty()) *status |= kDriveSecurityEnabled;
  if (drive.locked) *status |= kDriveSecurityLocked;
  if (drive.frozen) *status |= kDriveSecurityFrozen;
  if (drive.wrongPasswords >= kAttemptLimit) *status |= kDriveAttemptsExpired;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UnlockPassword(DRIVE_SECURITY_PROTOCOL* self, DRIVE_PASSWORD_CONTROL control,
                                 const uint8_t* password) {
  LOCKABLE_DRIVE& drive = DriveOf(self);
  if (drive.wrongPasswords >= kAttemptLimit) return EFI_ACCESS_DENIED;
  if (!Matches(drive, control, password)) return EFI_ACCESS_DENIED;
  drive.locked = false;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetPassword(DRIVE_SECURITY_PROTOCOL* self, DRIVE_PASSWORD_CONTROL control,
                              const uint8_t* password, uint16_t) {
  LOCKABLE_DRIVE& drive = DriveOf(self);
  if (drive.locked || drive.frozen || Text(password).empty()) return EFI_ACCESS_DENIED;
  (control == DRIVE_PASSWORD_CONTROL::User ? drive.userPassword : drive.masterPassword) =
      Text(password);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI DisablePassword(DRIVE_SECURITY_PROTOCOL* self, DRIVE_PASSWORD_CONTROL control,
                                  const uint8_t* password) {
  LOCKABLE_DRIVE& drive = DriveOf(self);
  if (drive.locked || drive.frozen || !Matches(drive, control, password)) {
    return EFI_ACCESS_DENIED;
  }
  drive.userPassword.clear();
  return EFI_SUCCESS;
}

// Nobody may change the passwords until the next power-on.
EFI_STATUS EFIAPI SecureForBoot(DRIVE_SECURITY_PROTOCOL* self) {
  DriveOf(self).frozen = true;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ReturnPasswordFlags(DRIVE_SECURITY_PROTOCOL* self, uint32_t* flags) {
  if (!flags) return EFI_INVALID_PARAMETER;
  const LOCKABLE_DRIVE& drive = DriveOf(self);
  *flags = 0;
  if (!drive.userPassword.empty()) *flags |= kDriveUserPasswordSet;
  if (!drive.masterPassword.empty()) *flags |= kDriveMasterPasswordSet;
  return EFI_SUCCESS;
}

}  // namespace

void InitializeLockableDrive(LOCKABLE_DRIVE& drive, std::string user, std::string master) {
  drive.protocol = {ReturnSecurityStatus, SetPassword, UnlockPassword,     DisablePassword,
                    SecureForBoot,        nullptr,     ReturnPasswordFlags};
  drive.protocol.BusKind = DRIVE_BUS_KIND::Ata;
  drive.protocol.IdentifyData = drive.identify;
  drive.protocol.IdentifySize = sizeof drive.identify;
  drive.userPassword = std::move(user);
  drive.masterPassword = std::move(master);
  drive.locked = !drive.userPassword.empty();
}

}  // namespace qx
