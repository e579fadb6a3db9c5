// Sends rows of the drawing buffer to the console, on behalf of FlushScreen. The bottom-right cell
// is never written, because that would scroll the console.
#pragma once

#include <cstddef>

namespace qx {

// Sends little more than what differs from gScreenCopy, in few calls: the console is slow. False,
// with nothing sent, when there is no memory for a line.
bool FlushChangedRuns(size_t firstRow, size_t lastRow);

// Needs no memory.
void FlushRowsCharByChar(size_t firstRow, size_t lastRow);

}  // namespace qx
