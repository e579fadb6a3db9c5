// What the C and C++ heap holds of the pool: the bytes of the blocks that malloc and new have
// handed out and that are not yet freed, without the heap's own headers. Unlike the platform's
// pool pages, it moves only with what this driver keeps, so a leak shows in it at once.
#pragma once

#include <cstddef>

namespace qx {

size_t CountHeapBytes();

}  // namespace qx
