// The user defaults: a snapshot of the variable cache that is itself kept in a setup variable.
#pragma once

#include "uefi/base.h"

namespace qx {

// Stores the snapshot at once.
EFI_STATUS TakeVariableSnapshot();

// Changes the cache only; the next save stores the values.
void RestoreVariableSnapshot();

}  // namespace qx
