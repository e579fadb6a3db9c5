// The Key#### variables: keys that boot an option from the power-on screen.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/bytes.h"

namespace qx {

inline constexpr std::u16string_view kHotKeyPrefix = u"Key";

struct BOOT_HOT_KEY {
  uint16_t scanCode = 0;
  char16_t character = 0;
  uint32_t shiftState = 0;
  uint16_t bootOption = 0;
  uint32_t bootOptionCrc = 0;
};

extern std::vector<BOOT_HOT_KEY> gBootHotKeys;

// Takes the keys packed behind the option number or aligned two bytes further on.
std::optional<BOOT_HOT_KEY> ParseHotKeyOption(ByteView variable);

// Adds the key to the list, unless its boot option is gone or has changed since the key was made.
void ReadHotKeyOption(const std::u16string& name);

// Rebuilds the list and announces hot keys in "BootOptionSupport".
void EnumerateHotKeys();

}  // namespace qx
