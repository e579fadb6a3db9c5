// The engine's own members of the hooks that a board may extend or replace.
#pragma once

#include "core/variables/variable_cache.h"
#include "runtime/key_action.h"

namespace qx {

KEY_ACTION MapKeyDefault(KEY_RECORD key);
KEY_ACTION MapPointerDefault(const POINTER_ACTION_RECORD& pointer);

// Announces "OsIndications" and turns its request for setup into a boot flow.
EFI_STATUS ApplyOsIndications();

EFI_STATUS InitializeHooksAtLoad();

// Puts these defaults into the cache.
void LoadDefaultsHandler(const VARIABLE_CACHE& defaults);

// The member of the spare hooks, which a board may replace: it does nothing and reports success.
EFI_STATUS ReturnSuccess(void* argument);

}  // namespace qx
