// On the host the heap is the address sanitizer's, which counts what it has handed out.

#include "runtime/heap_use.h"

extern "C" size_t __sanitizer_get_current_allocated_bytes();

namespace qx {

size_t CountHeapBytes() {
  return __sanitizer_get_current_allocated_bytes();
}

}  // namespace qx
