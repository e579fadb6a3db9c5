// The engine's list of drives that have the ATA security feature, one entry for each
// DRIVE_SECURITY_PROTOCOL. It lives as long as the driver and follows the set of drive handles.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "uefi/board/drive_security.h"
#include "uefi/hii.h"

namespace qx {

// The password that last unlocked a drive, which clearing it has to send again. It stays in
// memory only, and is wiped when the entry goes.
class DrivePassword {
 public:
  DrivePassword() = default;
  DrivePassword(const DrivePassword& other) = default;
  DrivePassword& operator=(const DrivePassword& other) = default;
  ~DrivePassword() { Wipe(); }

  void Wipe();
  const uint8_t* data() const { return bytes_.data(); }
  uint8_t* data() { return bytes_.data(); }

 private:
  std::array<uint8_t, kDrivePasswordBytes> bytes_{};
};

struct HDD_SECURITY_ENTRY {
  DRIVE_SECURITY_PROTOCOL* interface = nullptr;
  EFI_HII_HANDLE hiiHandle = nullptr;
  EFI_STRING_ID prompt = 0;  // The model name.
  EFI_STRING_ID help = 0;    // The label, such as "P2:model".
  bool locked = false;
  bool unlockedWithMaster = false;
  bool prompted = false;
  DrivePassword password;
  EFI_HANDLE handle = nullptr;
};

// Brings the list up to date and gives the number of drives.
uint16_t BuildHddSecurityEntries();

// Null for an index past the end; builds the list first when there is none.
HDD_SECURITY_ENTRY* GetHddSecurityEntry(size_t index);

// The model name from the drive's identify data, without its trailing blanks.
std::optional<std::u16string> GetDriveModelName(EFI_HANDLE handle);

// A new string of the driver's package in each of the package's languages.
EFI_STRING_ID AddHiiString(const std::u16string& text);

// Asks for the password of each locked drive that was not asked for yet, then writes "IDESecDev"
// with the drive count.
void BuildHddSecurityVariable();

// Refreshes the drive's state fields in the stored "IDESecDev" (which also makes it the current
// drive), keeping the size that was read, and gives the drive's label; 0 for an index without an
// entry. A variable that cannot be read stays as it is.
EFI_STRING_ID UpdateHddSecurityVariable(size_t driveIndex);

// The notify function of the drive arrival protocol; the context points to its registration.
void EFIAPI BuildHddSecurityList(EFI_EVENT event, void* registration);

// Makes the next BuildHddSecurityList take every handle that is there, not only new ones.
void TakeEveryDriveHandleNext();

}  // namespace qx
