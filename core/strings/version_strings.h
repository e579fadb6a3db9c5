// Puts the version and the year into the driver's title and version lines, in every language.
#pragma once

#include <string>

#include "runtime/result.h"

namespace qx {

// `format` printed with the four numbers of the board's version record.
Result<std::u16string> GetFirmwareVersionText(std::u16string_view format);

// The version line alone.
void PatchTitleStringAllLanguages();

// Both lines.
void FillVersionStrings();

}  // namespace qx
