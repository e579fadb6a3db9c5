// Parses one forms package into pages, controls and variables of the live lists.
#pragma once

#include <optional>

#include "forms/builder/handle_entry.h"

namespace qx {

// The formset's GUID with the class and subclass that its GUIDed opcodes give.
FORMSET_INFO ReadFormSetClass(IfrOp formSet);

// The class and subclass of a handle's formset, and its class string: the formset's help text.
struct HII_HANDLE_CLASS {
  FORMSET_INFO info;
  EFI_STRING_ID classString = 0;
};
// Nothing for a handle whose forms the builder does not hold.
std::optional<HII_HANDLE_CLASS> GetHiiHandleClass(EFI_HII_HANDLE handle);

// A form takes the key of a removed page with its id and as many controls, so that the front end
// can keep its rows; otherwise it gets a new key, and links and children follow it.
//
// EFI_ABORTED for a formset that is not meant for setup, and for a driver-health formset that the
// blob does not place, whose pages are made all the same.
EFI_STATUS ParseFormsPackage(HII_HANDLE_ENTRY& entry);

}  // namespace qx
