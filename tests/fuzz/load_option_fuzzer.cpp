// Boot options, which any operating system can write.

#include <cstdlib>

#include "runtime/load_option.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto option = qx::ParseLoadOption({data, size});
  if (option && qx::ParseLoadOption(qx::SerializeLoadOption(*option)) != option) std::abort();
  return 0;
}
