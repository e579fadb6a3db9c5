// A panel with a column or a row of children. It slides in from the right when the pointer touches
// its top right corner, and slides out and hides when the pointer leaves it to the left.
#pragma once

#include "toolkit/widgets/layouts/linear_layout.h"
#include "toolkit/widgets/widget.h"

namespace qx {

class CLinearContainer final : public CWidget, private CAnimationCallback {
 public:
  explicit CLinearContainer(CViewElement* parent);

  bool IsOpen() const { return open_; }

  void ApplyProperties(const PropertyList& properties) override;
  CViewElement* GetChildHost() const override { return body_; }
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  bool OnKeyAction(KEY_ACTION action) override;
  void OnNotify(Notify code) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  static constexpr uint32_t kSlideMilliseconds = 700;

  void Slide(bool open);
  void RegisterChildren(bool enabled);
  void OnProgress(uint32_t argument, double progress) override;
  void OnEnd(uint32_t argument) override;

  CViewElement* const body_;
  const Ref<CLinearLayout> layout_ = MakeRef<CLinearLayout>(Orientation::Horizontal);
  CAnimator slide_{this, kSlideMilliseconds, EaseInCubic};
  std::optional<Point> home_;
  bool open_ = false;
};

}  // namespace qx
