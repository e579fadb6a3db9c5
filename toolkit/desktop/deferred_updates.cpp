#include "toolkit/desktop/deferred_updates.h"

namespace qx {

CListenerNode::CListenerNode(std::function<void()> onFire) : onFire_(std::move(onFire)) {
  next_ = std::exchange(CDeferredUpdateList::GetInstance().first_, this);
  if (next_) next_->previous_ = this;
}

CListenerNode::~CListenerNode() {
  if (pending_) --CDeferredUpdateList::GetInstance().pendingCount_;
  (previous_ ? previous_->next_ : CDeferredUpdateList::GetInstance().first_) = next_;
  if (next_) next_->previous_ = previous_;
}

void CListenerNode::MarkPending() {
  CDeferredUpdateList& list = CDeferredUpdateList::GetInstance();
  if (!std::exchange(pending_, true)) ++list.pendingCount_;
  list.pending_ = true;
}

CDeferredUpdateList& CDeferredUpdateList::GetInstance() {
  static CDeferredUpdateList instance;
  return instance;
}

void CDeferredUpdateList::Run() {
  while (std::exchange(pending_, false)) {
    // The walk ends early once no node is left pending, which is where a long list's would go on.
    for (CListenerNode* node = first_; node && pendingCount_ != 0; node = node->next_) {
      if (!std::exchange(node->pending_, false)) continue;
      --pendingCount_;
      const Weak survivor(node);
      const auto onFire = node->onFire_;
      onFire();
      if (survivor) continue;
      // The way to the next node went with this one; the next walk reaches the rest.
      pending_ = true;
      break;
    }
  }
}

}  // namespace qx
