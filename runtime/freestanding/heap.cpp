// The C and C++ heap, on the firmware's loader-data pool.

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "runtime/freestanding/halt.h"
#include "runtime/heap_use.h"
#include "runtime/services.h"

namespace qx {
namespace {

// Stands just before each block. The pool neither tells a block's size nor aligns it to more than
// eight bytes, and the compiler relies on sixteen.
struct BlockHeader {
  void* poolMemory;
  size_t size;
};

constexpr size_t kDefaultAlignment = alignof(std::max_align_t);

int gErrno;
size_t gHeapBytes = 0;

BlockHeader& HeaderOf(void* block) {
  return static_cast<BlockHeader*>(block)[-1];
}

void* Fail(int reason) {
  errno = reason;
  return nullptr;
}

void* Allocate(size_t size, size_t alignment) {
  size_t total = 0;
  void* poolMemory = nullptr;
  if (__builtin_add_overflow(size, sizeof(BlockHeader) + alignment, &total) ||
      EFI_ERROR(gBS->AllocatePool(EfiLoaderData, total, &poolMemory))) {
    return Fail(ENOMEM);
  }
  void* block = static_cast<BlockHeader*>(poolMemory) + 1;
  size_t room = total - sizeof(BlockHeader);
  std::align(alignment, size, block, room);
  HeaderOf(block) = {poolMemory, size};
  gHeapBytes += size;
  return block;
}

void* AllocateOrHalt(size_t size, size_t alignment) {
  void* block = Allocate(size, alignment);
  if (!block) Halt(u"out of memory");
  return block;
}

}  // namespace

size_t CountHeapBytes() {
  return gHeapBytes;
}

}  // namespace qx

extern "C" {

int* __errno_location() noexcept {
  return &qx::gErrno;
}

void* malloc(size_t size) noexcept {
  return size == 0 ? qx::Fail(EINVAL) : qx::Allocate(size, qx::kDefaultAlignment);
}

void* calloc(size_t count, size_t elementSize) noexcept {
  size_t size = 0;
  if (__builtin_mul_overflow(count, elementSize, &size)) return qx::Fail(ENOMEM);
  void* block = malloc(size);
  return block ? memset(block, 0, size) : nullptr;
}

void free(void* block) noexcept {
  if (!block) return;
  qx::gHeapBytes -= qx::HeaderOf(block).size;
  qx::gBS->FreePool(qx::HeaderOf(block).poolMemory);
}

// A size of zero frees the block; any other failure leaves it as it was.
void* realloc(void* block, size_t size) noexcept {
  void* moved = malloc(size);
  if (moved && block) memcpy(moved, block, std::min(size, qx::HeaderOf(block).size));
  if (moved || size == 0) free(block);
  return moved;
}

}  // extern "C"

const std::nothrow_t std::nothrow{};

void* operator new(size_t size) {
  return qx::AllocateOrHalt(size, qx::kDefaultAlignment);
}

void* operator new[](size_t size) {
  return qx::AllocateOrHalt(size, qx::kDefaultAlignment);
}

void* operator new(size_t size, std::align_val_t alignment) {
  return qx::AllocateOrHalt(size, static_cast<size_t>(alignment));
}

void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return qx::Allocate(size, qx::kDefaultAlignment);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return qx::Allocate(size, qx::kDefaultAlignment);
}

void operator delete(void* block) noexcept {
  free(block);
}

void operator delete(void* block, size_t) noexcept {
  free(block);
}

void operator delete(void* block, size_t, std::align_val_t) noexcept {
  free(block);
}

void operator delete[](void* block) noexcept {
  free(block);
}

void operator delete[](void* block, size_t) noexcept {
  free(block);
}
