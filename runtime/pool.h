// Pool memory that crosses the image's border, or whose allocation is allowed to fail.
//
// `new` and the containers halt the machine when the pool is exhausted. Whatever is sized by
// outside input therefore lives in a Buffer. Memory from `new` is never handed to FreePool.
#pragma once

#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "runtime/bytes.h"

namespace qx {

// Boot-services data, or null. For memory that another module will free.
void* EngineAllocatePool(size_t size);
void* EngineAllocateZeroPool(size_t size);

struct PoolDeleter {
  void operator()(const void* memory) const;
};

// Owns what the firmware or another module allocated for us.
template <typename T>
using PoolPtr = std::unique_ptr<T, PoolDeleter>;

inline constexpr size_t kPoolAlignment = 8;

// An object in the pool, for one whose allocation is allowed to fail.
struct PoolObjectDeleter {
  template <typename T>
  void operator()(T* object) const {
    object->~T();
    PoolDeleter{}(object);
  }
};
template <typename T>
using PoolObject = std::unique_ptr<T, PoolObjectDeleter>;

// Null when the pool is exhausted.
template <typename T>
PoolObject<T> NewPoolObject() {
  static_assert(alignof(T) <= kPoolAlignment);
  void* memory = EngineAllocatePool(sizeof(T));
  return PoolObject<T>(memory ? new (memory) T() : nullptr);
}

// A terminated copy in the pool, or null.
PoolPtr<char16_t> CopyTextToPool(std::u16string_view text);

// An owned run of pool bytes. It tests false when it holds no memory.
class Buffer {
 public:
  Buffer() = default;
  Buffer(Buffer&& other) noexcept { *this = std::move(other); }
  Buffer& operator=(Buffer&& other) noexcept {
    memory_ = std::move(other.memory_);
    size_ = std::exchange(other.size_, 0);
    return *this;
  }

  static Buffer Allocate(size_t size);  // Zero-filled.
  static Buffer Copy(ByteView bytes);
  static Buffer Adopt(void* poolMemory, size_t size);

  // Keeps the contents and fills new room with zeros. Nothing changes when it fails.
  [[nodiscard]] bool Resize(size_t size);

  // Hands the memory over to someone who will call FreePool.
  void* Release();

  explicit operator bool() const { return memory_ != nullptr; }

  // The container interface, through which a Buffer converts to ByteView and ByteSpan.
  uint8_t* data() { return memory_.get(); }
  const uint8_t* data() const { return memory_.get(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  uint8_t* begin() { return data(); }
  uint8_t* end() { return data() + size_; }
  const uint8_t* begin() const { return data(); }
  const uint8_t* end() const { return data() + size_; }

 private:
  PoolPtr<uint8_t> memory_;
  size_t size_ = 0;
};

}  // namespace qx
