// What Skia expects of an operating system. There is one thread, and Skia opens no files.

#include <SkErrorInternals.h>
#include <SkFlattenable.h>
#include <SkOSFile.h>
#include <SkPathOps.h>
#include <SkSemaphore.h>

#include "runtime/debug.h"

// The directives are the C library's, not ours, so the arguments are left out.
void SkDebugf(const char format[], ...) {
  qx::ReportDebugText(format);
}

void SkErrorInternals::SetError(SkError, const char* format, ...) {
  qx::ReportDebugText(format);
}

// Only the routines for SSE2, which every x86-64 processor has, are built.
namespace SkOpts {
void Init_ssse3() {}
void Init_sse41() {}
}  // namespace SkOpts

// With one thread, whoever has to wait for a lock holds it already and would wait for ever.
void SkBaseSemaphore::osWait() {
  SK_ABORT("Skia was entered again from an event");
}
void SkBaseSemaphore::osSignal(int) {}
void SkBaseSemaphore::deleteSemaphore() {}

// Nothing is ever read back from Skia's serialised form, so no effect needs to be registered.
void SkFlattenable::PrivateInitializer::InitEffects() {}

// Boolean operations on paths would cost 300 KiB. Skia itself only needs them for a canvas that has
// been told to simplify its clip.
bool Op(const SkPath&, const SkPath&, SkPathOp, SkPath*) {
  SK_ABORT("path operations are not built");
  return false;
}

// No file ever opens, so the functions after this one only satisfy the linker.
// clang-format off
FILE* sk_fopen(const char[], SkFILE_Flags) { return nullptr; }
void sk_fclose(FILE*) {}
size_t sk_fgetsize(FILE*) { return 0; }
size_t sk_fread(void*, size_t, FILE*) { return 0; }
int sk_feof(FILE*) { return 1; }
size_t sk_ftell(FILE*) { return 0; }
bool sk_frewind(FILE*) { return false; }
bool sk_fseek(FILE*, size_t) { return false; }
bool sk_fmove(FILE*, long) { return false; }
bool sk_fidentical(FILE*, FILE*) { return false; }
void* sk_fmmap(FILE*, size_t*) { return nullptr; }
void sk_fmunmap(const void*, size_t) {}
// clang-format on
