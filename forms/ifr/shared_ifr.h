// IFR bytes with shared ownership. Every control holds a share of the bytes that it points into, so
// a row on the screen stays readable after its driver has withdrawn the forms.
#pragma once

#include <utility>

#include "forms/ifr/ifr_op.h"
#include "runtime/pool.h"

namespace qx {

class SharedIfr {
 public:
  SharedIfr() = default;
  explicit SharedIfr(Buffer bytes) : block_(bytes ? new Block{std::move(bytes)} : nullptr) {}
  SharedIfr(const SharedIfr& other) : block_(other.block_) {
    if (block_) ++block_->owners;
  }
  SharedIfr(SharedIfr&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
  SharedIfr& operator=(SharedIfr other) noexcept {
    std::swap(block_, other.block_);
    return *this;
  }
  ~SharedIfr() {
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDelete): the analyzer does not count owners.
    if (block_ && --block_->owners == 0) delete block_;
  }

  explicit operator bool() const { return block_ != nullptr; }
  ByteView View() const { return block_ ? ByteView(block_->bytes) : ByteView(); }

  IfrOp At(size_t offset) const {
    return offset < View().size() ? IfrOp(View().subspan(offset)) : IfrOp();
  }

  // The first opcode, when the bytes are a forms package with its header.
  IfrOp FormSet() const { return At(sizeof(EFI_HII_PACKAGE_HEADER)); }

  // The bytes of one of its opcodes for changing; every owner sees the change. Empty for an opcode
  // that lies elsewhere.
  ByteSpan Writable(IfrOp op) const {
    const size_t offset =
        reinterpret_cast<uintptr_t>(op.Address()) - reinterpret_cast<uintptr_t>(View().data());
    if (!block_ || !FitsInside(offset, op.Length(), View().size())) return {};
    return ByteSpan(block_->bytes).subspan(offset, op.Length());
  }

 private:
  struct Block {
    Buffer bytes;
    size_t owners = 1;
  };

  Block* block_ = nullptr;
};

}  // namespace qx
