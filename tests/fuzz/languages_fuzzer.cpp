// "PlatformLang" and the language lists of other drivers' packages, which an operating system or
// another driver writes. The input is the supported list, a NUL, and the wanted code.

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "core/strings/languages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = std::min(input.find('\0'), input.size());
  const std::string_view supported = input.substr(0, split);
  const std::string_view wanted = input.substr(std::min(split + 1, input.size()));
  const auto found = qx::FindBestLanguage(supported, {wanted, "en-US"});
  // Whatever is chosen is one of the supported codes.
  if (found && (found->empty() || supported.find(*found) == std::string_view::npos)) std::abort();
  return 0;
}
