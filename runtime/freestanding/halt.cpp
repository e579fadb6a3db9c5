#include "runtime/freestanding/halt.h"

#include <cstdlib>
#include <functional>

#include "runtime/services.h"
#include "uefi/simple_text_output.h"

namespace qx {

void Halt(const char16_t* reason) {
  if (auto* console = gST->ConOut) {
    for (const char16_t* text : {u"\r\nSystem halted: ", reason, u"\r\n"})
      console->OutputString(console, text);
  }
  __builtin_trap();
}

}  // namespace qx

extern "C" void abort() noexcept {
  qx::Halt(u"a library gave up");
}

extern "C" void __cxa_pure_virtual() {
  qx::Halt(u"call of a pure virtual function");
}

// The standard library's headers call these where they would otherwise throw.
namespace std {

void __throw_bad_alloc() {
  qx::Halt(u"out of memory");
}

void __throw_bad_array_new_length() {
  qx::Halt(u"array too long");
}

void __throw_length_error(const char*) {
  qx::Halt(u"container too long");
}

void __throw_out_of_range(const char*) {
  qx::Halt(u"index out of range");
}

void __throw_out_of_range_fmt(const char*, ...) {
  qx::Halt(u"index out of range");
}

void __throw_logic_error(const char*) {
  qx::Halt(u"misuse of the standard library");
}

void __throw_bad_function_call() {
  qx::Halt(u"call of an empty function");
}

void terminate() noexcept {
  qx::Halt(u"terminated");
}

}  // namespace std
