// Makes the controls of one form.
#pragma once

#include <vector>

#include "forms/builder/varstores.h"

namespace qx {

// Far beyond any real machine; it keeps a runaway package from using up the pool.
inline constexpr size_t kMaxControlRecords = 0x20000;

// The controls of the page's form in display order, at most `room` of them, still without page
// keys and link targets. `formSetCondition` is the outermost condition around the form.
std::vector<SETUP_CONTROL> ParseControls(SETUP_PAGE& page, IfrOp formSetCondition,
                                         VarStoreMap& varStores, size_t room);

}  // namespace qx
