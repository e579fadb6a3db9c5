// The Key#### variables: keys that boot an option from the power-on screen.
#pragma once

#include <string>
#include <vector>

#include "core/boot/hot_key_option.h"

namespace qx {

inline constexpr std::u16string_view kHotKeyPrefix = u"Key";

extern std::vector<BOOT_HOT_KEY> gBootHotKeys;

// Adds the key to the list, unless its boot option is gone or has changed since the key was made.
void ReadHotKeyOption(const std::u16string& name);

// Rebuilds the list and announces hot keys in "BootOptionSupport".
void EnumerateHotKeys();

}  // namespace qx
