// Writes the variables that belong to other drivers, through HII configuration routing.
#pragma once

#include <string>

#include "runtime/bytes.h"
#include "runtime/result.h"

namespace qx {

struct SETUP_VARIABLE;

// The header that addresses the variable at the driver that published its forms.
Result<std::u16string> CreateConfigHeader(const SETUP_VARIABLE& variable);

// Sends the whole value, from offset 0.
EFI_STATUS RouteVarStoreValue(const SETUP_VARIABLE& variable, ByteView value);

}  // namespace qx
