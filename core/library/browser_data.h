// Changes what an open form shows, as a driver does from its callback.
#pragma once

#include "runtime/variable.h"

namespace qx {

// Puts `value` into the form browser's copy of a varstore.
EFI_STATUS SetBrowserDataBlock(const VariableId& varStore, ByteView value);

}  // namespace qx
