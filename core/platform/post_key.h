// POST_KEY_PROTOCOL for other firmware modules, and the board's key-status record, which decides
// whether the first password is asked for when the console comes up.
#pragma once

#include <cstdint>

#include "uefi/board/post_key.h"

namespace qx {

// Null until InstallPostKeyProtocol has found it.
extern const POST_KEY_STATUS_PROTOCOL* gPostKeyStatus;

// A member of HOOK_DRIVER_LOADED.
EFI_STATUS InstallPostKeyProtocol();

// For a driver that fails to start.
void UninstallPostKeyProtocol();

EFI_STATUS EFIAPI PostKeyPollAndReport(uint8_t* setupRequested, uint32_t* bootFlow);
EFI_STATUS EFIAPI PostKeyStopTimer();

// Members of HOOK_CHECK_POST_PASSWORD.
uint8_t CheckUserPasswordHook();
uint8_t WatchHddPasswordProtocol();

}  // namespace qx
