#include "forms/ifr/ifr_op.h"

namespace qx {

ByteView IfrOp::BytesWithScope() const {
  size_t size = Length();
  if (!OpensScope()) return rest_.first(size);
  for (const IfrOp inner : Scope()) size += inner.Length();
  return rest_.first(size + At(size).Length());
}

IfrOp IfrOp::FindInScope(uint8_t code) const {
  for (const IfrOp inner : Scope()) {
    if (inner.Is(code)) return inner;
  }
  return {};
}

}  // namespace qx
