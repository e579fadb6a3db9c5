// A picture that the widget draws itself: a turning fixed picture, or a busy sign of six or ten
// frames, advanced by a repeating animator. A page may count the cycles through a callback.
#pragma once

#include "toolkit/desktop/animator.h"
#include "toolkit/widgets/control.h"

namespace qx {

// The animator's period, and the frames of the busy sign.
enum class AnimationKind : uint8_t {
  SixFrames = 0,
  TenFrames = 1,
  Quick = 2,
  QuickToo = 3,
  Slow = 4,
  FrameStrip = 5,  // 62 ms a cycle: a page steps its own pictures, about 16 a second.
};

class CAnimatedImage final : public CControl, private CAnimationCallback {
 public:
  using CycleCallback = void (*)(uint64_t cycles);

  explicit CAnimatedImage(CViewElement* parent);

  void SetAnimationKind(AnimationKind kind);
  void SetRunning(bool on);

  // The page sets these directly. A new fixed picture is drawn at once.
  void SetFixedImage(PictureId id);
  void SetSecondImage(PictureId id) { secondImage_ = id; }
  void SetRotating(bool on) { rotate_ = on; }
  void SetCycleCallback(CycleCallback callback) { cycleCallback_ = callback; }

  bool IsRunning() const { return running_; }
  int GetAngle() const { return angle_; }
  // The picture that Draw shows now.
  PictureId CurrentImage() const;

  void Draw(CSurface& surface) override;
  CViewElement* GetChildHost() const override { return GetElement(); }

 private:
  static constexpr uint32_t kFirstPeriod = 50;

  void OnProgress(uint32_t /*argument*/, double /*progress*/) override {}
  void OnEnd(uint32_t argument) override;

  CAnimator animator_{this, kFirstPeriod};
  CycleCallback cycleCallback_ = nullptr;
  uint64_t cycles_ = 0;
  int angle_ = 0;
  int frame_ = 0;
  PictureId fixedImage_{};
  PictureId secondImage_{};
  bool tenFrames_ = false;
  bool rotate_ = true;
  bool running_ = false;
};

}  // namespace qx
