// The files that are compiled into the driver.
#pragma once

#include <string_view>

#include "runtime/bytes.h"

namespace qx {

inline constexpr std::string_view kBuiltInFontName = "DroidSans.ttf";

// Empty unless the name is exactly that of a built-in file.
ByteView FindBuiltInFile(std::string_view name);

}  // namespace qx
