// A controller with a box: its element paints a shadow, a frame and a fill, as the element's three
// box flags say, and holds a content element that is inset from it and clips its children.
#pragma once

#include "toolkit/elements/element_controller.h"
#include "toolkit/widgets/kinetic_scroller.h"
#include "toolkit/widgets/resize_tracker.h"

namespace qx {

// What a press of the left button starts. With None it goes to the parent.
enum class DragMode : uint8_t { None, Move, Resize, Kinetic };

class CBoxView : public CElementController {
 public:
  // The new element is offered to the parent's layout manager, before any derived class exists.
  explicit CBoxView(CViewElement* parent);

  CViewElement* GetContentElement() const { return content_; }

  // From the element's edges to the content element's.
  int GetInsetX() const { return inset_.x; }
  int GetInsetY() const { return inset_.y; }
  void SetInsetX(int inset);
  void SetInsetY(int inset);

  Color GetFillColor() const { return fillColor_; }
  Color GetFrameColor() const { return frameColor_; }
  void SetFillColor(Color color) { Change(fillColor_, color); }
  void SetFrameColor(Color color) { Change(frameColor_, color); }
  void SetShadowColor(Color color) { Change(shadowColor_, color); }
  void SetCornerRadius(int radius) { Change(cornerRadius_, radius); }

  // From the element's edges to the box's.
  int GetShadowMargin() const { return shadowMargin_; }
  void SetShadowMargin(int margin) { Change(shadowMargin_, margin); }

  DragMode GetDragMode() const { return dragMode_; }
  void SetDragMode(DragMode mode) { dragMode_ = mode; }
  CDragTracker& GetDragState() { return dragTracker_; }
  CResizeTracker& GetResizeTracker() { return resizeTracker_; }
  CKineticScroller& GetKineticScroller() { return kineticScroller_; }

  void Draw(CSurface& surface) override;
  void OnLeftDown(const PointerEvent& event) override;
  void OnLeftUp(const PointerEvent& event) override;

  // These size the content element.
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  template <typename T>
  void Change(T& property, T value) {
    if (property == value) return;
    property = value;
    GetElement()->MarkDirty();
  }

  CViewElement* const content_;
  Point inset_{30, 30};
  Color fillColor_ = 0x80FFFFFF;
  Color frameColor_ = 0xFF404040;
  Color shadowColor_ = kBlack;
  int cornerRadius_ = 5;
  int shadowMargin_ = 10;
  DragMode dragMode_ = DragMode::None;
  bool pressRefused_ = false;  // The last press found the element inactive and started no move.
  CDragTracker dragTracker_;
  CResizeTracker resizeTracker_;
  CKineticScroller kineticScroller_{AxisMode::Both};
};

}  // namespace qx
