// A picture button with a front and a back layer and a 400 ms animator that cross-fades them,
// slides the front layer or widens it. A click reports Activate.
#pragma once

#include "toolkit/desktop/animator.h"
#include "toolkit/widgets/controls/layered_image.h"

namespace qx {

// What one run of the animator does. With a target width the front layer widens from nothing;
// otherwise it moves from start to end and comes to rest at the final place.
struct FADE_MOTION {
  uint8_t startLevel = 0;  // How far the back layer is faded out, 0 to 255.
  uint8_t endLevel = 0;
  Point start;
  Point end;
  Point final;
  int targetWidth = 0;
  bool widen = false;
};

class CFadeImageButton final : public CLayeredImage, private CAnimationCallback {
 public:
  explicit CFadeImageButton(CViewElement* parent);

  CViewElement* FrontLayer() const { return UpperLayer(); }
  CViewElement* BackLayer() const { return LowerLayer(); }
  bool IsRunning() const { return running_; }

  void Start(const FADE_MOTION& motion);
  // Start, with `previous` on the back layer at full strength and the front layer at the start:
  // the front layer's own picture comes in over the one that it replaces.
  void FadeFrom(PictureId previous, const FADE_MOTION& motion);

  void ApplyProperties(const PropertyList& properties) override;
  void UpdateVisualState() override;
  void OnClick(const PointerEvent& event) override;

 private:
  static constexpr uint32_t kMilliseconds = 400;

  void OnProgress(uint32_t argument, double progress) override;
  void OnEnd(uint32_t argument) override;

  CAnimator animator_{this, kMilliseconds};
  FADE_MOTION motion_;
  bool running_ = false;
};

}  // namespace qx
