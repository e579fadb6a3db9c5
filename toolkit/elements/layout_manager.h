// The interface through which an element has its children placed. Make one with MakeRef; the
// element that is given it holds a reference.
#pragma once

#include "toolkit/base/ref.h"

namespace qx {

class CViewElement;

class CLayoutManager : public CRefCounted {
 public:
  virtual void Relayout(CViewElement* container) = 0;
  virtual void OnChildAdded(CViewElement* /*container*/, CViewElement* /*child*/) {}

  // The child has left the container but is still alive.
  virtual void OnChildRemoved(CViewElement* /*container*/, CViewElement* /*child*/) {}

  // Puts the container's children back into the order of the layout's items.
  virtual void LinkItems(CViewElement* /*container*/) {}
};

}  // namespace qx
