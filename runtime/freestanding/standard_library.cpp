// Templates that the standard library's headers leave to its binary, which we do not link.

#include <memory>

template class std::allocator<char>;
