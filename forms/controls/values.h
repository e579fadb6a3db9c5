// A control's value in the variable cache and in storage.
#pragma once

#include "forms/model/setup_control.h"

namespace qx {

// By the control's type; for an ordered list, the number of its entries.
uint16_t GetControlValueWidth(const SETUP_CONTROL& control);

// True when the value is kept, encoded, in one of the engine's password variables.
bool IsPasswordVariableControl(const SETUP_CONTROL& control);

// Brings the cache in line with the stored value. When they agree already, a callback control's
// driver is asked with RETRIEVE instead.
EFI_STATUS ReloadControlValue(const SETUP_CONTROL& control);

}  // namespace qx
