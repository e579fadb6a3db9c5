// The stored form of a Key#### variable.
#pragma once

#include <optional>

#include "runtime/bytes.h"

namespace qx {

struct BOOT_HOT_KEY {
  uint16_t scanCode = 0;
  char16_t character = 0;
  uint32_t shiftState = 0;
  uint16_t bootOption = 0;
  uint32_t bootOptionCrc = 0;
};

// Takes the keys packed behind the option number or aligned two bytes further on.
std::optional<BOOT_HOT_KEY> ParseHotKeyOption(ByteView variable);

}  // namespace qx
