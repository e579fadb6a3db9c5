// Drive passwords as the setup's password controls see them: the state of the current drive, and
// setting, clearing and checking its passwords.
#pragma once

#include <span>

#include "core/passwords/drive_list.h"
#include "forms/model/setup_control.h"
#include "uefi/board/setup_variables.h"

namespace qx {

// The drive that the password controls act on.
extern size_t gCurrentHddIndex;

// Upper-cases the text in place and sends it to the drive. EFI_ACCESS_DENIED when it is wrong.
EFI_STATUS CheckDrivePassword(std::span<char16_t> text, HDD_SECURITY_ENTRY& entry,
                              DRIVE_PASSWORD_CONTROL control);

// An empty text clears the password with the one that unlocked the drive. False when the drive
// is missing, locked or refuses.
bool SetHddPassword(size_t driveIndex, std::span<char16_t> text, DRIVE_PASSWORD_CONTROL control);

// Fills the state fields of the record and makes the drive the current one.
void GetHddSecurityStatus(DRIVE_SECURITY_RECORD& record, size_t driveIndex);

// Whether the control may take a password now; with `apply`, the password is tried on the drive.
EFI_STATUS CheckHddPasswordControl(const SETUP_CONTROL& control, std::span<char16_t> text,
                                   bool apply);

// EFI_UNSUPPORTED for a control that is not a drive password's.
EFI_STATUS SetHddPasswordFromControl(const SETUP_CONTROL& control, std::span<char16_t> text);

// Brings the cached drive security record up to date with the current drive.
void RefreshHddSecurityVariable();

}  // namespace qx
