// The facts file of a firmware volume: the board model, the four-digit version and the date of the
// ROM, as three NUL-terminated ASCII texts in the file's raw section. A capsule's build rewrites
// this file alone, so it, and not what a driver was compiled with, tells which firmware runs.
#pragma once

#include <optional>
#include <string>

#include "runtime/bytes.h"

namespace qx {

struct ROM_FACTS {
  std::string model;
  std::string version;  // Four digits.
  std::string date;
};

inline constexpr size_t kRomVersionSize = 4;

// The longest model or date text that is believed.
inline constexpr size_t kRomFactTextLimit = 64;

// The contents of a facts file's raw section; nothing when a text is missing or out of shape.
std::optional<ROM_FACTS> ParseRomFacts(ByteView section);

// The running ROM's facts, from the first firmware volume that has the facts file; `fallback`, the
// build's own, when none has it or it does not read.
ROM_FACTS RunningRomFacts(const ROM_FACTS& fallback);

}  // namespace qx
