// The keys of the power-on screen. Polling only notes what was asked for; the boot flow acts on it.
#pragma once

#include <vector>

#include "core/boot/boot_flow_table.h"
#include "runtime/event.h"
#include "runtime/key_action.h"

namespace qx {

// Polls from console bring-up until the boot flow takes over.
extern Event gPostKeyTimer;
void StartPostKeyTimer();
void CancelPostTimer();

// Takes the next key from the reader on the console-input handle and drops those behind it.
// A modifier alone gives EFI_NOT_READY, and a missing reader EFI_UNSUPPORTED.
Result<KEY_RECORD> ReadKeyAndDropRest();

// A platform claims a key by returning what its boot flow is to do; null leaves the key to others.
using PlatformHotKeyMatcher = BootFlowCallback (*)(const KEY_RECORD& key);
extern std::vector<PlatformHotKeyMatcher> gPlatformHotKeys;

// Gives the status of the last key read.
EFI_STATUS PollPostHotKeys();

}  // namespace qx
