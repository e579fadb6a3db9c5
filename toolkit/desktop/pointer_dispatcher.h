// Turns the desktop's pointer samples into element events: hit test, hover, capture and click.
#pragma once

#include <optional>
#include <vector>

#include "toolkit/desktop/pointer.h"
#include "toolkit/elements/view_element.h"

namespace qx {

class CPointerDispatcher final : public CPointerHandler {
 public:
  // How far from the press, on either axis, a release still makes a click.
  static constexpr int kClickTolerance = 20;

  // It holds the desktop's first pointer slot.
  static CPointerDispatcher& GetInstance();

  // Hit tests start at the pointer root. Without one the pointer is ignored.
  CViewElement* GetPointerRoot() const { return root_; }
  void SetPointerRoot(CViewElement* root) { root_ = root; }
  void PushPointerRoot(CViewElement* root);
  void PopPointerRoot();

  void OnMove(Point position) override;
  void OnLeftDown(Point position) override;
  void OnLeftUp(Point position) override;
  void OnRightDown(Point position) override { Capture(position); }
  void OnRightUp(Point position) override { Capture(position); }
  void OnThirdButton(Point position) override;
  void ResetHover() override { hovered_ = nullptr; }

  // Releases the captured element without a click.
  void CancelPress();

 private:
  CViewElement* HitTest(Point position) const;
  CViewElement* Capture(Point position);
  void Release(Point position, bool click);

  std::vector<Weak<CViewElement>> savedRoots_;
  Weak<CViewElement> root_;
  Weak<CViewElement> captured_;
  Weak<CViewElement> hovered_;
  std::optional<Point> press_;
};

}  // namespace qx
