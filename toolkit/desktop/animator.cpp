/*
 * Turns clock time into eased progress reports to a client. Start and Resume enter the animator in
 * the manager's slots and raise the Animate event; its handler advances the running animators and
 * raises the event again while one still runs, so the events end with the last animation. Clients
 * may destroy an animator from a report, hence the checks of Weak after such calls.
 */
#include "toolkit/desktop/animator.h"

#include <algorithm>

#include "toolkit/desktop/clock.h"
#include "toolkit/desktop/desktop.h"

namespace qx {
namespace {

// What the manager registers the animation event with.
constexpr uint32_t kAnimateParameter = 0;

}  // namespace

void CAnimator::Start() {
  startTime_ = ClockMilliseconds();
  running_ = true;
  CAnimationManager::GetInstance().Add(this);
  if (client_) client_->OnStart(argument_);
}

void CAnimator::Stop() {
  // A second Stop keeps the first stop time, which Resume needs.
  if (std::exchange(running_, false)) stopTime_ = ClockMilliseconds();
}

void CAnimator::Resume() {
  if (std::exchange(running_, true)) return;
  // The start moves by the length of the pause: started at 1000, stopped at 1300 and resumed at
  // 2000, it becomes 1700, so 300 ms still count as elapsed.
  startTime_ += ClockMilliseconds() - stopTime_;
  CAnimationManager::GetInstance().Add(this);
}

void CAnimator::Advance(uint64_t now) {
  // An earlier animator's client may have started this one after `now` was read.
  const uint64_t elapsed = now > startTime_ ? now - startTime_ : 0;
  // A duration of zero goes straight to EndCycle and is never divided by.
  if (elapsed < duration_) {
    Step(static_cast<double>(elapsed) / duration_);
  } else {
    EndCycle();
  }
}

void CAnimator::Step(double forwardProgress) {
  progress_ = reversed_ ? 1 - forwardProgress : forwardProgress;
  if (client_) client_->OnProgress(argument_, easing_(progress_));
}

void CAnimator::EndCycle() {
  const Weak self(this);
  // Reports the exact end, which a late turn would otherwise skip; when reversed, that is progress
  // 0.
  Step(1);
  if (!self) return;

  // The next cycle is settled first, so that a client can start or stop it from its end report.
  if (cycle_ == Cycle::Once) {
    Stop();
  } else {
    startTime_ = ClockMilliseconds();
    if (cycle_ == Cycle::PingPong) reversed_ = !reversed_;
  }
  if (!client_) return;
  client_->OnEnd(argument_);
  if (self && running_ && cycle_ == Cycle::PingPong && client_) client_->OnRestart(argument_);
}

CAnimationManager::CAnimationManager() {
  CDesktop::GetInstance().RegisterListener(this, DESKTOP_EVENT::Animate, kAnimateParameter);
}

CAnimationManager& CAnimationManager::GetInstance() {
  static auto* const instance = new CAnimationManager;
  return *instance;
}

void CAnimationManager::Add(CAnimator* animator) {
  // An animator that already has a slot keeps it, so a restart does not advance it twice a turn.
  auto slot = std::ranges::find(slots_, animator, &Weak<CAnimator>::Get);
  if (slot == slots_.end()) slot = std::ranges::find(slots_, nullptr, &Weak<CAnimator>::Get);
  if (slot == slots_.end()) return;
  *slot = animator;
  CDesktop::GetInstance().RaiseEvent(DESKTOP_EVENT::Animate);
}

void CAnimationManager::OnEvent(DESKTOP_EVENT, uint32_t) {
  const uint64_t now = ClockMilliseconds();
  for (Weak<CAnimator>& slot : slots_) {
    if (slot && slot->IsRunning()) slot->Advance(now);
    // Advance may have destroyed the animator, which empties the slot.
    if (!slot) continue;
    if (slot->IsRunning()) {
      CDesktop::GetInstance().RaiseEvent(DESKTOP_EVENT::Animate);
    } else {
      slot = nullptr;
    }
  }
}

}  // namespace qx
