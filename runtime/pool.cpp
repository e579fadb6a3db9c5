#include "runtime/pool.h"

#include "runtime/services.h"

namespace qx {

void* EngineAllocatePool(size_t size) {
  void* memory = nullptr;
  return EFI_ERROR(gBS->AllocatePool(EfiBootServicesData, size, &memory)) ? nullptr : memory;
}

void* EngineAllocateZeroPool(size_t size) {
  void* memory = EngineAllocatePool(size);
  return memory ? std::memset(memory, 0, size) : nullptr;
}

void PoolDeleter::operator()(const void* memory) const {
  gBS->FreePool(const_cast<void*>(memory));
}

PoolPtr<char16_t> CopyTextToPool(std::u16string_view text) {
  PoolPtr<char16_t> copy(
      static_cast<char16_t*>(EngineAllocateZeroPool((text.size() + 1) * sizeof(char16_t))));
  if (copy) text.copy(copy.get(), text.size());
  return copy;
}

Buffer Buffer::Allocate(size_t size) {
  return Adopt(EngineAllocateZeroPool(size), size);
}

Buffer Buffer::Copy(ByteView bytes) {
  Buffer copy = Adopt(EngineAllocatePool(bytes.size()), bytes.size());
  CopyBytes(copy, bytes);
  return copy;
}

Buffer Buffer::Adopt(void* poolMemory, size_t size) {
  Buffer buffer;
  buffer.memory_.reset(static_cast<uint8_t*>(poolMemory));
  buffer.size_ = poolMemory ? size : 0;
  return buffer;
}

bool Buffer::Resize(size_t size) {
  if (memory_ && size <= size_) {
    size_ = size;
    return true;
  }
  Buffer grown = Allocate(size);
  if (!grown) return false;
  CopyBytes(grown, *this);
  *this = std::move(grown);
  return true;
}

void* Buffer::Release() {
  size_ = 0;
  return memory_.release();
}

}  // namespace qx
