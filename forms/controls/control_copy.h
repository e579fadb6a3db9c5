// Copies of controls that are changed at run time: the rows made from a template, and one-ofs whose
// options are generated.
#pragma once

#include <span>

#include "forms/model/setup_control.h"

namespace qx {

// Gives the control a private copy of its conditions, its opcode and its scope. False, with the
// control unchanged, when it has no opcode or memory is short.
bool CloneControlIfr(SETUP_CONTROL& control);

struct GeneratedOption {
  EFI_STRING_ID label = 0;
  uint16_t value = 0;
  uint8_t flags = 0;
};

// The same, but the scope then holds just these options, made after the pattern of its first one.
bool CloneControlIfrForOptions(SETUP_CONTROL& control, std::span<const GeneratedOption> options);

// These change the IFR, so they are for controls that have their private copy.
void SetControlPrompt(SETUP_CONTROL& control, EFI_STRING_ID prompt);
void SetControlVarOffset(SETUP_CONTROL& control, uint16_t offset);
void SetConditionCompareValue(SETUP_CONTROL& control, uint16_t value);

}  // namespace qx
