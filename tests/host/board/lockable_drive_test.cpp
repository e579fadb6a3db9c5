/*
 * Drives the password lock of a LOCKABLE_DRIVE through its protocol's function pointers and reads
 * the outcome back from the status bits. Each drive starts locked with a user password and perhaps
 * a master password, where an empty string means none. The first test spends unlock attempts; the
 * second follows one drive from locked through unlocked to frozen, so its steps depend on their
 * order.
 */
#include "board/drive_lock/lockable_drive.h"

#include <gtest/gtest.h>

#include <array>

namespace qx {
namespace {

using enum DRIVE_PASSWORD_CONTROL;

// Pads the text with zeros to the fixed password length; the text must not be longer than that,
// since the copy has no limit of its own.
std::array<uint8_t, kDrivePasswordBytes> Password(std::string_view text) {
  std::array<uint8_t, kDrivePasswordBytes> password{};
  std::copy(text.begin(), text.end(), password.begin());
  return password;
}

uint16_t Status(LOCKABLE_DRIVE& drive) {
  uint16_t status = 0;
  drive.protocol.ReturnSecurityStatus(&drive.protocol, &status);
  return status;
}

EFI_STATUS Unlock(LOCKABLE_DRIVE& drive, DRIVE_PASSWORD_CONTROL control, std::string_view text) {
  // The temporary array lives until the end of the full expression, so the pointer is good for the
  // whole call.
  return drive.protocol.UnlockPassword(&drive.protocol, control, Password(text).data());
}

TEST(LockableDrive, UnlocksWithEitherPasswordUntilTheAttemptsRunOut) {
  const struct {
    const char* name;
    std::string master;
    std::vector<std::pair<DRIVE_PASSWORD_CONTROL, std::string>> tries;
    bool unlocked;
    bool expired;
  } kCases[] = {
      {"user", "BOSS", {{User, "USER1"}}, true, false},
      {"master", "BOSS", {{User, "X"}, {Master, "BOSS"}}, true, false},
      {"no master", "", {{Master, ""}}, false, false},
      {"five wrong",
       "BOSS",
       {{User, "A"}, {User, "B"}, {User, "C"}, {Master, "D"}, {Master, "E"}, {User, "USER1"}},
       false,
       true},
  };
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.name);
    LOCKABLE_DRIVE drive;
    InitializeLockableDrive(drive, "USER1", row.master);
    EXPECT_TRUE(Status(drive) & kDriveSecurityLocked);
    // The single results are ignored because the final status decides. In the last row three user
    // and two master failures use up the attempts together, so the right password in sixth place
    // no longer unlocks.
    for (const auto& [control, text] : row.tries) Unlock(drive, control, text);
    EXPECT_EQ(!(Status(drive) & kDriveSecurityLocked), row.unlocked);
    EXPECT_EQ((Status(drive) & kDriveAttemptsExpired) != 0, row.expired);
  }
}

TEST(LockableDrive, PasswordsChangeOnlyWhileUnlockedAndNotFrozen) {
  LOCKABLE_DRIVE drive;
  InitializeLockableDrive(drive, "USER1", "");
  const auto fresh = Password("FRESH");
  EXPECT_EQ(drive.protocol.SetPassword(&drive.protocol, User, fresh.data(), 0), EFI_ACCESS_DENIED);
  ASSERT_EQ(Unlock(drive, User, "USER1"), EFI_SUCCESS);
  EXPECT_EQ(drive.protocol.SetPassword(&drive.protocol, User, fresh.data(), 0), EFI_SUCCESS);
  // The drive is still unlocked here; the refusal comes from giving the password that was just
  // replaced.
  EXPECT_EQ(drive.protocol.DisablePassword(&drive.protocol, User, Password("USER1").data()),
            EFI_ACCESS_DENIED);
  ASSERT_EQ(drive.protocol.SecureForBoot(&drive.protocol), EFI_SUCCESS);
  EXPECT_TRUE(Status(drive) & kDriveSecurityFrozen);
  // Even the right password is refused now, because the drive is frozen.
  EXPECT_EQ(drive.protocol.DisablePassword(&drive.protocol, User, fresh.data()), EFI_ACCESS_DENIED);
  EXPECT_EQ(drive.userPassword, "FRESH");
}

}  // namespace
}  // namespace qx
