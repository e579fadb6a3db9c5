// The text in which BrowserCallback and a driver hand each other a variable: a configuration string
// without its header.
#pragma once

#include <string>
#include <string_view>

#include "runtime/bytes.h"

namespace qx {

// "OFFSET=0&WIDTH=3&VALUE=030201"
std::u16string BuildBrowserResults(ByteView value);

// Applies each block of OFFSET, WIDTH and VALUE and passes over other elements. False when there is
// no block, or one is malformed or lies outside the value, which may then be changed in part.
bool ParseBrowserResultValue(ByteSpan value, std::u16string_view results);

}  // namespace qx
