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

  void OnMove(Point position, PointerFlags flags) override;
  void OnLeftDown(Point position, PointerFlags flags) override;
  void OnLeftUp(Point position, PointerFlags flags) override;
  // The other buttons only take the capture: elements do nothing with their presses, and only a
  // left release gives the capture up, so the moves that follow are drag moves.
  void OnRightDown(Point position, PointerFlags /*flags*/) override { Capture(position); }
  void OnRightUp(Point position, PointerFlags /*flags*/) override { Capture(position); }
  void OnExtraButton1(Point position, PointerFlags /*flags*/) override { Capture(position); }
  void OnExtraButton2(Point position, PointerFlags /*flags*/) override { Capture(position); }
  void OnExtraButton3(Point position, PointerFlags /*flags*/) override { Capture(position); }
  // Goes to the element under the pointer; the capture stays as it is.
  void OnThirdButton(Point position, PointerFlags flags) override;
  void ResetHover(Point /*position*/, PointerFlags /*flags*/) override { hovered_ = nullptr; }

  // Releases the captured element without a click.
  void CancelPress();

 private:
  CViewElement* HitTest(Point position) const;
  CViewElement* Capture(Point position);
  void Release(Point position, PointerFlags flags, bool click);

  std::vector<Weak<CViewElement>> savedRoots_;
  Weak<CViewElement> root_;
  Weak<CViewElement> captured_;
  Weak<CViewElement> hovered_;
  std::optional<Point> press_;
};

}  // namespace qx
