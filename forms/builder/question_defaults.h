// What a question's opcode and scope say about it: its default values and its flags.
#pragma once

#include "forms/model/setup_control.h"

namespace qx {

// Fills in the defaults of a control that has its handle and opcode.
void ReadControlDefaults(SETUP_CONTROL& control);

// Fills in the flags, refresh period and device path of a control that has its opcode and
// condition.
void ReadControlFlags(SETUP_CONTROL& control);

CONTROL_TYPE GetCheckboxControlType(IfrOp checkbox);

}  // namespace qx
