// Work that is done once at the end of a turn, however many changes asked for it.
#pragma once

#include <functional>

#include "toolkit/base/ref.h"

namespace qx {

// A member of whoever listens: `CListenerNode resized_{[this] { ... }};`. Give it to
// CViewElement::AddListener. The handler may destroy the node.
class CListenerNode final : public CWeakTarget {
 public:
  explicit CListenerNode(std::function<void()> onFire);
  ~CListenerNode();

  void MarkPending();

 private:
  friend class CDeferredUpdateList;

  std::function<void()> onFire_;
  CListenerNode* previous_ = nullptr;
  CListenerNode* next_ = nullptr;
  bool pending_ = false;
};

class CDeferredUpdateList {
 public:
  static CDeferredUpdateList& GetInstance();

  // Fires the pending nodes, newest node first, until none is pending.
  void Run();

 private:
  friend class CListenerNode;

  CListenerNode* first_ = nullptr;
  bool pending_ = false;
  size_t pendingCount_ = 0;
};

}  // namespace qx
