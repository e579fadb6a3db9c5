// The key reader that the text-mode dialogs wait with: one key of the key-code reader on the
// console-input handle, or nothing after a short while, so that a dialog's loop keeps turning.
#pragma once

#include "runtime/result.h"
#include "uefi/board/key_code_reader.h"

namespace qx {

// EFI_NOT_READY when no key came within 50 ms, or only a modifier. Keys queued behind the one
// read are dropped, so that a held key does not pile up behind a slow screen. Needs the
// application's priority, at which alone keys can be waited for.
Result<KEY_RECORD> ReadKeyWithTimeout();

}  // namespace qx
