// Fills in the choices of the one-ofs whose options are known only at run time. Each builder works
// on a row's own copy of its template, and leaves it as it is when memory is short.
#pragma once

#include "forms/model/setup_control.h"

namespace qx {

// One choice for each option or device, and "Disabled". The choice at `selected` is the default.
void BuildBootOptionList(SETUP_CONTROL& control, size_t selected);
void BuildDriverOptionList(SETUP_CONTROL& control, size_t selected);

// Also moves the row's offset, which counts from the first device, into the current legacy group.
void BuildLegacyGroupOptionList(SETUP_CONTROL& control, size_t selected);

// The control moves to the driver's own strings, where the names of the languages are.
void BuildLanguageOptionList(SETUP_CONTROL& control);

// The name of the option at this index of gBootOptions or gDriverOptions, as a string of `handle`.
EFI_STRING_ID GetBootOptionStringId(EFI_HII_HANDLE handle, size_t index);
EFI_STRING_ID GetDriverOptionStringId(EFI_HII_HANDLE handle, size_t index);

}  // namespace qx
