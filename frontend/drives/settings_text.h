// The readable export of the current settings: one "<prompt> [<value>]" line for each one-of,
// checkbox, numeric and string question that setup shows, in page order.
#pragma once

#include <string>
#include <vector>

#include "runtime/bytes.h"
#include "uefi/base.h"

namespace qx {

struct SETTINGS_TEXT {
  std::vector<std::u16string> lines;
  // The file: a byte-order mark, the time stamp "[YYYY/MM/DD hh:mm:ss]", then the lines, each
  // line ending in CR LF, in UTF-16 little-endian without a terminator. Empty without lines.
  Bytes file;
};

// A line holds at most this many characters.
inline constexpr size_t kSettingsLineLength = 100;

SETTINGS_TEXT BuildSettingsText(const EFI_TIME& time);

}  // namespace qx
