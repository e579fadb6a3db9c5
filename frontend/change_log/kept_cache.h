// The values that the settings had when the graphical pages were first entered: the change list
// compares the variable cache with them.
#pragma once

#include "core/variables/variable_cache.h"

namespace qx {

// Empty until the first entry takes it.
extern VARIABLE_CACHE gKeptVariableCache;

// Takes a copy of the whole variable cache.
void KeepVariableCache();

// A formset that arrives later adds variables from `oldVariableCount` on; their starting values
// join the copy, so that they count as unchanged until the user edits them.
void KeepNewVariables(size_t oldVariableCount);

}  // namespace qx
