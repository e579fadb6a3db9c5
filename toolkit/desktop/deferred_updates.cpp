#include "toolkit/desktop/deferred_updates.h"

#include <utility>

namespace qx {

CListenerNode::CListenerNode(std::function<void()> onFire)
    : onFire_(std::move(onFire)), age_(++CDeferredUpdateList::GetInstance().nodesMade_) {}

CListenerNode::~CListenerNode() {
  if (pending_) CDeferredUpdateList::GetInstance().Remove(this);
}

void CListenerNode::MarkPending() {
  if (!std::exchange(pending_, true)) CDeferredUpdateList::GetInstance().Add(this);
}

CDeferredUpdateList& CDeferredUpdateList::GetInstance() {
  static CDeferredUpdateList instance;
  return instance;
}

// Mostly the node is the newest or the oldest pending one, and its place is found at once. Else
// the search starts from the end whose age is nearer.
void CDeferredUpdateList::Add(CListenerNode* node) {
  if (!newest_ || node->age_ > newest_->age_) {
    Link(node, nullptr, newest_);
  } else if (node->age_ < oldest_->age_) {
    Link(node, oldest_, nullptr);
  } else if (node->age_ - oldest_->age_ < newest_->age_ - node->age_) {
    CListenerNode* newer = oldest_;
    while (newer->age_ < node->age_) newer = newer->newer_;
    Link(node, newer, newer->older_);
  } else {
    CListenerNode* older = newest_;
    while (older->age_ > node->age_) older = older->older_;
    Link(node, older->newer_, older);
  }
  // Older than the node fired last and newer than the next one, it comes next in this round.
  if (node->age_ < roundAge_ && (!next_ || node->age_ > next_->age_)) next_ = node;
}

void CDeferredUpdateList::Link(CListenerNode* node, CListenerNode* newer, CListenerNode* older) {
  node->newer_ = newer;
  node->older_ = older;
  (newer ? newer->older_ : newest_) = node;
  (older ? older->newer_ : oldest_) = node;
}

void CDeferredUpdateList::Remove(CListenerNode* node) {
  if (node == next_) next_ = node->older_;
  (node->newer_ ? node->newer_->older_ : newest_) = node->older_;
  (node->older_ ? node->older_->newer_ : oldest_) = node->newer_;
  node->older_ = node->newer_ = nullptr;
  node->pending_ = false;
}

void CDeferredUpdateList::Run() {
  while (newest_) {
    roundAge_ = UINT64_MAX;
    next_ = newest_;
    while (CListenerNode* node = next_) {
      Remove(node);
      roundAge_ = node->age_;
      const Weak survivor(node);
      const auto onFire = node->onFire_;
      onFire();
      if (!survivor) break;
    }
    roundAge_ = 0;
    next_ = nullptr;
  }
}

}  // namespace qx
