// A clipping viewport over a larger element, which the pointer can drag and fling. A vertical one
// shows a thin scroll bar. Navigation messages from inside are passed on to the enclosing widget.
#pragma once

#include "toolkit/desktop/deferred_updates.h"
#include "toolkit/elements/element_controller.h"
#include "toolkit/widgets/kinetic_scroller.h"

namespace qx {

class CScrollView final : public CElementController {
 public:
  CScrollView(CViewElement* parent, AxisMode mode);

  // Once, with a child of this view's element.
  void SetContent(CViewElement* content);
  void UpdateScrollRange();

  // Relative to the viewport; empty when there is no scroll bar.
  Rect GetThumb() const;

  void SetThumbColor(Color color);

  // Before the content is moved by other means.
  void StopGlide() { scroller_.StopGlide(); }

  void OnLeftDown(const PointerEvent& event) override;
  void OnLeftUp(const PointerEvent& event) override;
  void OnWidthChanged() override { UpdateScrollRange(); }
  void OnHeightChanged() override { UpdateScrollRange(); }
  void OnNotify(Notify code) override;

 private:
  void ShowThumb();

  CKineticScroller scroller_;
  CViewElement* content_ = nullptr;
  CViewElement* thumb_ = nullptr;
  Color thumbColor_ = kWhite;
  CListenerNode contentMoved_{[this] { ShowThumb(); }};
  CListenerNode contentResized_{[this] { UpdateScrollRange(); }};
};

}  // namespace qx
