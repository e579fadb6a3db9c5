// Reads and writes the variables that belong to other drivers, through HII configuration routing.
#pragma once

#include <string>

#include "runtime/bytes.h"
#include "runtime/result.h"

namespace qx {

struct SETUP_VARIABLE;

// The header that addresses the variable at the driver that published its forms.
Result<std::u16string> CreateConfigHeader(const SETUP_VARIABLE& variable);

// Exactly `width` bytes of the value.
Result<Bytes> ExtractVarStoreValue(const SETUP_VARIABLE& variable, size_t offset, size_t width);

// Sends the whole value, from offset 0.
EFI_STATUS RouteVarStoreValue(const SETUP_VARIABLE& variable, ByteView value);

// Hands a whole configuration string to the routing protocol, marked as a configuration call.
EFI_STATUS RouteConfigString(const std::u16string& configuration);

}  // namespace qx
