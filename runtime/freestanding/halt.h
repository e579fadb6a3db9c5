// The end of the road for failures that no caller can be told about.
#pragma once

namespace qx {

// Shows the reason on the console, without allocating, and raises a processor exception so that
// the platform's handler records where it happened.
[[noreturn]] void Halt(const char16_t* reason);

}  // namespace qx
