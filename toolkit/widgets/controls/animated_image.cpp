#include "toolkit/widgets/controls/animated_image.h"

#include <SkCanvas.h>

#include "toolkit/elements/surface.h"

namespace qx {
namespace {

constexpr uint32_t kQuickPeriod = 33;
constexpr uint32_t kSlowPeriod = 500;
constexpr uint32_t kFrameStripPeriod = 62;
constexpr int kTurnStep = 24;  // Degrees a cycle; fifteen cycles make a turn.
constexpr int kFullTurn = 360;
constexpr int kSixFrames = 6;
constexpr int kTenFrames = 10;
// The busy sign's frames are numbered downwards from these.
constexpr uint16_t kFirstOfSixFrames = 1844;
constexpr uint16_t kFirstOfTenFrames = 1854;

}  // namespace

CAnimatedImage::CAnimatedImage(CViewElement* parent) : CControl(parent) {
  animator_.SetCycle(CAnimator::Cycle::Repeat);
  GetElement()->SetHasContent(true);
}

void CAnimatedImage::SetAnimationKind(AnimationKind kind) {
  switch (kind) {
    case AnimationKind::SixFrames:
    case AnimationKind::TenFrames:
      tenFrames_ = kind == AnimationKind::TenFrames;
      return animator_.SetDuration(kQuickPeriod);
    case AnimationKind::Quick:
    case AnimationKind::QuickToo: return animator_.SetDuration(kQuickPeriod);
    case AnimationKind::Slow: return animator_.SetDuration(kSlowPeriod);
    case AnimationKind::FrameStrip: return animator_.SetDuration(kFrameStripPeriod);
  }
}

void CAnimatedImage::SetFixedImage(PictureId id) {
  if (id == fixedImage_) return;
  fixedImage_ = id;
  GetElement()->MarkDirty();
}

void CAnimatedImage::SetRunning(bool on) {
  cycles_ = 0;
  running_ = on;
  if (on) {
    animator_.Start();
  } else {
    angle_ = 0;
    animator_.Stop();
  }
  GetElement()->MarkDirty();
}

void CAnimatedImage::OnEnd(uint32_t /*argument*/) {
  const Weak self(this);
  ++cycles_;
  if (cycleCallback_) cycleCallback_(cycles_);
  // The callback may have stopped the picture, which put it upright.
  if (!self || !running_) return;
  angle_ = (angle_ + kTurnStep) % kFullTurn;
  frame_ = (frame_ + 1) % (tenFrames_ ? kTenFrames : kSixFrames);
  GetElement()->MarkDirty();
}

PictureId CAnimatedImage::CurrentImage() const {
  if (fixedImage_ != PictureId{}) return fixedImage_;
  if (secondImage_ != PictureId{}) return secondImage_;
  const uint16_t first = tenFrames_ ? kFirstOfTenFrames : kFirstOfSixFrames;
  return static_cast<PictureId>(first - frame_);
}

void CAnimatedImage::Draw(CSurface& surface) {
  CControl::Draw(surface);
  const Ref<CBitmap> picture = Style().image.normal.Sibling(CurrentImage()).Load();
  if (!picture) return;
  const Size size = GetElement()->GetSize();
  SkCanvas& canvas = surface.Canvas();
  canvas.save();
  if (fixedImage_ != PictureId{} && rotate_) {
    canvas.translate(size.width / 2.f, size.height / 2.f);
    canvas.rotate(angle_);
    canvas.translate(-size.width / 2.f, -size.height / 2.f);
  }
  canvas.drawBitmapRect(picture->AsSkBitmap(), SkRect::MakeIWH(size.width, size.height), nullptr);
  canvas.restore();
}

}  // namespace qx
