// The choices of a one-of, checkbox or ordered list.
#pragma once

#include <optional>
#include <vector>

#include "forms/model/setup_control.h"

namespace qx {

struct ControlOption {
  EFI_STRING_ID label = 0;
  uint64_t value = 0;
};

struct ControlOptionList {
  EFI_HII_HANDLE labelHandle = nullptr;  // The driver's own for a checkbox.
  std::vector<ControlOption> options;
};

// The options that no SUPPRESS_IF hides; for a checkbox "Disabled" and "Enabled".
ControlOptionList GetControlOptionList(const SETUP_CONTROL& control);

// The size of the value of the first such option; nothing when all are hidden.
std::optional<uint8_t> GetOptionValueWidth(const SETUP_CONTROL& control);

}  // namespace qx
