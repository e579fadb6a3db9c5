// The behaviour behind an element: it draws the content and receives the element's events.
//
// A controller makes its element under a parent and is destroyed with that element, just before
// the element's children, so plain pointers to its own parts are good for its whole life. A Ref to
// a controller is a reference to its element. Every event below arrives with one held; code that
// is entered any other way and calls out of the toolkit holds its own: `const Ref keepAlive(this);`
#pragma once

#include "toolkit/elements/view_element.h"

namespace qx {

// Names a class for kind checks, which compare addresses.
struct WIDGET_CLASS_TAG {
  const char16_t* name;
};

class CElementController : public CWeakTarget {
 public:
  explicit CElementController(CViewElement* parent);
  virtual ~CElementController() = default;

  CViewElement* GetElement() const { return element_; }
  void AddRef() { element_->AddRef(); }
  void Release() { element_->Release(); }

  // Paints over the element's background and picture.
  virtual void Draw(CSurface& /*surface*/) {}

  // By default these pass the event on to the parent element.
  virtual void OnLeftDown(const PointerEvent& event);
  virtual void OnLeftUp(const PointerEvent& event);
  virtual void OnOtherReleased(const PointerEvent& event);
  virtual void OnClick(const PointerEvent& event);
  virtual void OnThirdButton(const PointerEvent& event);
  virtual void OnPointerEnter(const PointerEvent& event);
  virtual void OnPointerLeave(const PointerEvent& event);

  virtual void OnDragMove(const PointerEvent& /*event*/) {}

  // True when the action was used.
  virtual bool OnKeyAction(KEY_ACTION /*action*/) { return false; }
  virtual void OnSetFocus() {}
  virtual void OnKillFocus() {}

  virtual void OnXChanged() {}
  virtual void OnYChanged() {}
  virtual void OnWidthChanged() {}
  virtual void OnHeightChanged() {}

  virtual void OnTimer(uint32_t /*argument*/) {}
  virtual void OnNotify(Notify /*code*/) {}

  // The element's highlighted flag has changed.
  virtual void RefreshElementFlag() {}

  bool IsKindOf(const WIDGET_CLASS_TAG& descriptor) const { return descriptor_ == &descriptor; }
  const WIDGET_CLASS_TAG* GetDescriptor() const { return descriptor_; }
  void SetDescriptor(const WIDGET_CLASS_TAG& descriptor) { descriptor_ = &descriptor; }

 private:
  void Bubble(void (CViewElement::*operation)(const PointerEvent&), const PointerEvent& event);

  CViewElement* const element_;
  const WIDGET_CLASS_TAG* descriptor_ = nullptr;
};

// Makes a controller whose element is the last child of `parent`, which then owns both.
template <typename Controller, typename... Arguments>
Controller* CreateController(CViewElement* parent, Arguments&&... arguments) {
  return new Controller(parent, std::forward<Arguments>(arguments)...);
}

}  // namespace qx
