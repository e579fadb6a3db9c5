#include "toolkit/desktop/deferred_updates.h"

namespace qx {

CListenerNode::CListenerNode(std::function<void()> onFire) : onFire_(std::move(onFire)) {
  next_ = std::exchange(CDeferredUpdateList::GetInstance().first_, this);
  if (next_) next_->previous_ = this;
}

CListenerNode::~CListenerNode() {
  (previous_ ? previous_->next_ : CDeferredUpdateList::GetInstance().first_) = next_;
  if (next_) next_->previous_ = previous_;
}

void CListenerNode::MarkPending() {
  pending_ = true;
  CDeferredUpdateList::GetInstance().pending_ = true;
}

CDeferredUpdateList& CDeferredUpdateList::GetInstance() {
  static CDeferredUpdateList instance;
  return instance;
}

void CDeferredUpdateList::Run() {
  while (std::exchange(pending_, false)) {
    for (CListenerNode* node = first_; node; node = node->next_) {
      if (!std::exchange(node->pending_, false)) continue;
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
