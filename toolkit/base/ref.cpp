#include "toolkit/base/ref.h"

namespace qx {

void CWeakTarget::RevokeWeakReferences() {
  while (watchers_) watchers_->Watch(nullptr);
}

void WeakLink::Watch(CWeakTarget* target) {
  if (target == target_) return;
  if (target_) {
    (previous_ ? previous_->next_ : target_->watchers_) = next_;
    if (next_) next_->previous_ = previous_;
  }
  target_ = target;
  previous_ = nullptr;
  next_ = target ? std::exchange(target->watchers_, this) : nullptr;
  if (next_) next_->previous_ = this;
}

void CRefCounted::Release() {
  if (--references_ != 0) return;
  // A Ref that the destructor takes and drops must not destroy the object a second time.
  references_ = 1;
  RevokeWeakReferences();
  delete this;
}

}  // namespace qx
