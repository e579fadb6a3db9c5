/*
 * Turns the speed of a released drag into a glide that slows down evenly. The resting place and
 * the duration are worked out once at the release, and the animator then moves the target between
 * the two points through the tracker. A new drag stops a running glide first.
 */
#include "toolkit/widgets/kinetic_scroller.h"

#include <cstdlib>

#include "toolkit/widgets/slide.h"

namespace qx {
namespace {

constexpr float kDeceleration = 1400;  // Pixels per second squared.
constexpr float kShortestGlideSeconds = 0.5;
constexpr double kMillisecondsPerSecond = 1000;

// Keeps the arithmetic in range when two pointer samples come almost at once.
constexpr double kTopSpeed = 100'000;

int WholeSpeed(double speed) {
  return static_cast<int>(std::clamp(speed, -kTopSpeed, kTopSpeed));
}

float SecondsToRest(int speed) {
  return std::abs(speed) / kDeceleration;
}

int RestingPlace(int start, int speed, int pageLength) {
  // At 1400 pixels per second the glide takes one second and covers 1400 - 700 = 700 pixels.
  const double seconds = SecondsToRest(speed);
  const double braking = speed < 0 ? -kDeceleration : kDeceleration;
  const int end = static_cast<int>(start + speed * seconds - braking * seconds * seconds / 2);
  if (pageLength == 0) return end;
  const int page = speed < 0 ? -pageLength : pageLength;
  // Half a page is added before the truncating division. With pages of 300, an end of 700 gives
  // 850 / 300 = 2 and rests at 600; the signed page gives -600 for -700.
  return page * ((end + page / 2) / page);
}

}  // namespace

void CKineticScroller::BeginDrag() {
  StopGlide();
  tracker_.Begin();
}

void CKineticScroller::StartFling() {
  tracker_.End();
  const CViewElement* target = tracker_.GetTarget();
  // A thumb stays where it is let go.
  if (!target || tracker_.IsThumbDrag()) return;

  const Point speed{WholeSpeed(tracker_.GetVelocity().x), WholeSpeed(tracker_.GetVelocity().y)};
  const AxisMode mode = tracker_.GetAxisMode();
  if (!(MovesX(mode) && speed.x != 0) && !(MovesY(mode) && speed.y != 0)) return;

  start_ = {target->GetX(), target->GetY()};
  end_ = {RestingPlace(start_.x, speed.x, page_.width),
          RestingPlace(start_.y, speed.y, page_.height)};
  // Both axes share one animator, so the slower stop sets the time for both.
  const float seconds =
      std::max({SecondsToRest(speed.x), SecondsToRest(speed.y), kShortestGlideSeconds});
  animator_.SetDuration(static_cast<uint32_t>(seconds * kMillisecondsPerSecond));
  animator_.Start();
}

void CKineticScroller::OnProgress(uint32_t /*argument*/, double progress) {
  tracker_.MoveTarget(Interpolate(start_, end_, progress));
}

}  // namespace qx
