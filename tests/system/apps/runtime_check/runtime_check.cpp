// Tries the freestanding runtime, which the host tests replace with the host's own.

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <numeric>

#include "runtime/debug.h"
#include "runtime/services.h"

namespace qx {
namespace {

constexpr size_t kMoreThanThePool = size_t{1} << 40;

struct Announcer {
  Announcer() { DebugPrint("runtime: constructed\n"); }
  ~Announcer() { DebugPrint("runtime: destroyed\n"); }
} gAnnouncer;

// Whether `change` leaves `expected(index)` in [start, start + size) and touches nothing else.
bool ChangesOnly(size_t start, size_t size, auto change, auto expected) {
  std::array<uint8_t, 256> bytes;
  std::iota(bytes.begin(), bytes.end(), 0);
  change(bytes.data());
  for (size_t at = 0; at < bytes.size(); ++at) {
    if (bytes[at] != (at >= start && at < start + size ? expected(at) : at)) return false;
  }
  return true;
}

bool MovesAndFills(size_t to, size_t from, size_t size) {
  constexpr size_t kFiller = 0xFE;
  const auto move = [=](uint8_t* bytes) { memmove(bytes + to, bytes + from, size); };
  const auto fill = [=](uint8_t* bytes) { memset(bytes + to, kFiller, size); };
  return ChangesOnly(to, size, move, [=](size_t at) { return at - to + from; }) &&
         ChangesOnly(to, size, fill, [](size_t) { return kFiller; });
}

bool BlocksAreRight() {
  constexpr size_t kPlaces[] = {0, 1, 7, 8, 63, 70};
  for (size_t size = 0; size < 150; ++size) {
    for (const size_t to : kPlaces) {
      for (const size_t from : kPlaces) {
        if (!MovesAndFills(to, from, size)) return false;
      }
    }
  }
  return true;
}

bool HeapKeepsContentsAligned() {
  uint8_t* block = nullptr;
  for (uint8_t size = 1; size < 100; ++size) {
    block = static_cast<uint8_t*>(realloc(block, size));
    if (reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t) != 0) return false;
    block[size - 1] = size;
    for (uint8_t at = 0; at < size; ++at) {
      if (block[at] != at + 1) return false;
    }
  }
  free(block);
  return true;
}

bool HeapRefuses() {
  const volatile size_t largest = SIZE_MAX;
  return !malloc(0) && errno == EINVAL && !malloc(kMoreThanThePool) && errno == ENOMEM &&
         !malloc(largest) && !calloc(largest / 2 + 2, 2) &&
         !operator new(kMoreThanThePool, std::nothrow);
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  const auto report = [](const char* subject, bool right) {
    DebugPrint("runtime: %a %a\n", subject, right ? "right" : "wrong");
  };
  report("blocks", BlocksAreRight());
  report("heap", HeapKeepsContentsAligned());
  report("refusals", HeapRefuses());
  return EFI_SUCCESS;
}

}  // namespace qx
