// A drive with the ATA security feature, simulated over a disk of the emulator, which has none. It
// holds a user and a master password, is locked at power-on, and counts wrong passwords as a real
// drive does. Reads are not refused while it is locked: only its security state is simulated.
#pragma once

#include <string>

#include "uefi/board/drive_security.h"

namespace qx {

struct LOCKABLE_DRIVE {
  DRIVE_SECURITY_PROTOCOL protocol;  // First, so that the protocol finds its drive.
  std::string userPassword;
  std::string masterPassword;  // Empty: the master password may not unlock.
  bool locked = true;
  bool frozen = false;
  unsigned wrongPasswords = 0;
  uint8_t identify[512] = {};
};

// A drive that is locked with `user`, and with `master` too unless it is empty.
void InitializeLockableDrive(LOCKABLE_DRIVE& drive, std::string user, std::string master);

}  // namespace qx
