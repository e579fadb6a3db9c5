// Work that is done once at the end of a turn, however many changes asked for it.
#pragma once

#include <cstdint>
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
  uint64_t age_;  // A newer node has a larger one.
  bool pending_ = false;
  // Among the pending nodes, from the newest to the oldest.
  CListenerNode* older_ = nullptr;
  CListenerNode* newer_ = nullptr;
};

class CDeferredUpdateList {
 public:
  static CDeferredUpdateList& GetInstance();

  // Fires the pending nodes, newest node first, until none is pending. In one round the nodes are
  // taken from the newest to the oldest; one that becomes pending behind the last one fired waits
  // for the next round, as does the rest of a round in which a node destroyed itself. Only the
  // pending nodes are visited, however many listen.
  void Run();

 private:
  friend class CListenerNode;

  void Add(CListenerNode* node);
  void Remove(CListenerNode* node);
  void Link(CListenerNode* node, CListenerNode* newer, CListenerNode* older);

  // The pending nodes are linked in order of age, so that none needs memory.
  CListenerNode* newest_ = nullptr;
  CListenerNode* oldest_ = nullptr;
  uint64_t nodesMade_ = 0;
  // While a round runs: the age of the node fired last, and the next one to fire.
  uint64_t roundAge_ = 0;
  CListenerNode* next_ = nullptr;
};

}  // namespace qx
