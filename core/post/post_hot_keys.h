// The keys of the power-on screen. Polling only notes what was asked for; the boot flow acts on it.
#pragma once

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

// Gives the status of the last key read.
EFI_STATUS PollPostHotKeys();

}  // namespace qx
