// The one way to read IFR. Forms come from other drivers, so no length in them is trusted: an
// opcode that is shorter than its header or runs past its package is "none", which ends every walk,
// and a field that an opcode lacks reads as zero.
#pragma once

#include <cstddef>

#include "runtime/bytes.h"
#include "uefi/ifr.h"

namespace qx {

class IfrRange;

// An opcode and the end of the bytes that it lies in. It owns nothing, and tests false when it is
// none; all its functions then give zero, false or none.
class IfrOp {
 public:
  IfrOp() = default;

  // The opcode at the start of `bytes`.
  explicit IfrOp(ByteView bytes) {
    if (bytes.size() < sizeof(EFI_IFR_OP_HEADER)) return;
    const size_t length = bytes[1] & EFI_IFR_LENGTH_MASK;
    if (length >= sizeof(EFI_IFR_OP_HEADER) && length <= bytes.size()) rest_ = bytes;
  }

  explicit operator bool() const { return !rest_.empty(); }
  uint8_t Code() const { return *this ? rest_[0] : 0; }
  size_t Length() const { return *this ? rest_[1] & EFI_IFR_LENGTH_MASK : 0; }
  bool IsEnd() const { return Code() == EFI_IFR_END_OP; }
  bool OpensScope() const { return *this && !IsEnd() && (rest_[1] & EFI_IFR_SCOPE); }

  template <typename... Codes>
  bool Is(Codes... codes) const {
    return ((Code() == codes) || ...);
  }

  const uint8_t* Address() const { return rest_.data(); }
  ByteView OwnBytes() const { return rest_.first(Length()); }

  // The opcode as one of the layouts of uefi/ifr.h, and what it holds behind that layout.
  template <PlainRecord Layout>
  Layout As() const {
    return RecordFrom<Layout>(OwnBytes());
  }
  template <PlainRecord Layout>
  ByteView Tail() const {
    return sizeof(Layout) < Length() ? OwnBytes().subspan(sizeof(Layout)) : ByteView{};
  }

  // The one field of an opcode that has a single field behind its header.
  template <PlainRecord T>
  T Operand() const {
    return RecordFrom<T>(Tail<EFI_IFR_OP_HEADER>());
  }

  // The opcode that starts `distance` bytes from this one.
  IfrOp At(size_t distance) const {
    return distance < rest_.size() ? IfrOp(rest_.subspan(distance)) : IfrOp();
  }

  // The next opcode, which is the first one of the scope when this one opens a scope.
  IfrOp Next() const { return At(Length()); }

  // This opcode with its scope and the END that closes it, as far as they are well formed.
  ByteView BytesWithScope() const;
  IfrOp NextSibling() const { return At(BytesWithScope().size()); }

  // Every opcode in the scope, at any depth, without the closing END.
  IfrRange Scope() const;

  // The first opcode with this code in the scope, at any depth.
  IfrOp FindInScope(uint8_t code) const;

  // True when `other` lies further on in the same bytes.
  bool Precedes(IfrOp other) const {
    return *this && other && rest_.data() + rest_.size() == other.Address() + other.rest_.size() &&
           rest_.size() > other.rest_.size();
  }

  friend bool operator==(IfrOp a, IfrOp b) { return a.Address() == b.Address(); }

 private:
  ByteView rest_;
};

// The opcodes from a first one up to the END that closes the scope which it lies in.
class IfrRange {
 public:
  explicit IfrRange(IfrOp first) : op_(first) {}

  IfrRange begin() const { return *this; }
  std::nullptr_t end() const { return nullptr; }
  bool operator==(std::nullptr_t) const { return !op_ || (op_.IsEnd() && depth_ == 0); }
  IfrOp operator*() const { return op_; }

  IfrRange& operator++() {
    if (op_.IsEnd()) --depth_;
    if (op_.OpensScope()) ++depth_;
    op_ = op_.Next();
    return *this;
  }

 private:
  IfrOp op_;
  size_t depth_ = 0;
};

inline IfrRange IfrOp::Scope() const {
  return IfrRange(OpensScope() ? Next() : IfrOp());
}

}  // namespace qx
