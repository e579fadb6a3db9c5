// What the desktop gives each key to: the handlers in its keyboard slots, which also take the
// focus operations that the desktop passes on. The focus list holds the first slot from the start.
#pragma once

#include <span>

#include "runtime/key_action.h"
#include "toolkit/desktop/input_handler.h"

namespace qx {

class CViewElement;

enum class FocusQuery : uint8_t {
  Previous = 1,  // The nearest enabled item before the focused one.
  Next,          // The nearest enabled item after it.
  First,         // Enabled or not.
  Last,          // Enabled or not.
  LastEnabled,
  FirstEnabled,
  Focused,
};

// Those operations that a handler has no use for do nothing.
class CKeyHandler : public CInputHandler {
 public:
  using Elements = std::span<CViewElement* const>;

  virtual void OnKey(KEY_ACTION action) = 0;
  virtual void AddItem(CViewElement* /*element*/, bool /*enabled*/) {}
  virtual void FocusFirst() {}
  virtual void Reorder(Elements /*elements*/) {}
  virtual void InsertAfter(CViewElement* /*anchor*/, Elements /*elements*/) {}
  virtual void RemoveAfter(CViewElement* /*anchor*/, Elements /*elements*/) {}
  virtual void Clear() {}
  virtual void EnsureFocus() {}
  virtual void SetFocus(CViewElement* /*element*/) {}
  virtual void KillFocus(CViewElement* /*element*/) {}
  // Null when there is no such item.
  virtual CViewElement* Query(FocusQuery /*kind*/) const { return nullptr; }

 protected:
  ~CKeyHandler() = default;
};

}  // namespace qx
