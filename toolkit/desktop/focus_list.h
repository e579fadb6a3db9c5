// The focusable elements in navigation order, which of them has the focus, and the route that a
// key takes. An element that is destroyed drops out of the list.
#pragma once

#include <span>
#include <vector>

#include "toolkit/desktop/key_handler.h"
#include "toolkit/elements/view_element.h"

namespace qx {

class CFocusList final : public CKeyHandler {
 public:
  static CFocusList& GetInstance();

  // An element that is listed already keeps its place.
  void AddItem(CViewElement* element, bool enabled) override;
  void InsertAfter(CViewElement* anchor, Elements elements) override;
  void RemoveAfter(CViewElement* anchor, Elements elements) override;
  // The listed ones among `elements` change places so that they stand in this order.
  void Reorder(Elements elements) override;
  void Clear() override;

  // Only an enabled item takes the focus. One that has it loses it and gains it again.
  void SetFocus(CViewElement* element) override;
  void KillFocus(CViewElement* element) override;
  void FocusFirst() override;
  void EnsureFocus() override;

  CViewElement* Query(FocusQuery kind) const override;

  // Offers the action to the focused element and then to its ancestors, until one uses it. With
  // nothing focused it goes to the compositor's page element.
  void OnKey(KEY_ACTION action) override;

 private:
  struct Item {
    Weak<CViewElement> element;
    bool enabled;
  };

  std::vector<Item>::const_iterator Find(const CViewElement* element) const;
  bool IsEnabled(const CViewElement* element) const;
  CViewElement* FirstKeyTarget() const;

  std::vector<Item> items_;
  Weak<CViewElement> focused_;
  // Where the last search ended. Most searches are for the focused item or one beside it, which
  // keeps moving the focus through a long list as quick as through a short one.
  mutable size_t lastFound_ = 0;
};

}  // namespace qx
