// Animations. An animator is a member of the object that it animates; while it runs, the animation
// manager advances it once in every turn of the desktop, by the clock.
#pragma once

#include <array>
#include <cstdint>

#include "toolkit/base/ref.h"
#include "toolkit/desktop/event_listener.h"

namespace qx {

using EasingFunction = double (*)(double progress);

constexpr double EaseLinear(double t) {
  return t;
}
constexpr double EaseOutQuad(double t) {
  return t * (2 - t);
}
constexpr double EaseInCubic(double t) {
  return t * t * t;
}

// The argument tells apart the animators of one client. A client may destroy its animator in any
// of these calls.
class CAnimationCallback {
 public:
  virtual void OnStart(uint32_t /*argument*/) {}
  virtual void OnProgress(uint32_t argument, double easedProgress) = 0;
  virtual void OnEnd(uint32_t /*argument*/) {}
  // A ping-pong animator has turned round and begins its next cycle.
  virtual void OnRestart(uint32_t /*argument*/) {}

 protected:
  ~CAnimationCallback() = default;
};

class CAnimator final : public CWeakTarget {
 public:
  enum class Cycle : uint8_t { Once, Repeat, PingPong };

  CAnimator(CAnimationCallback* client, uint32_t milliseconds, EasingFunction easing = EaseLinear,
            uint32_t argument = 0)
      : client_(client), easing_(easing), argument_(argument), duration_(milliseconds) {}

  void SetDuration(uint32_t milliseconds) { duration_ = milliseconds; }
  void SetEasing(EasingFunction easing) { easing_ = easing; }
  void SetArgument(uint32_t argument) { argument_ = argument; }
  void SetCycle(Cycle cycle) { cycle_ = cycle; }
  void SetReversed(bool reversed) { reversed_ = reversed; }

  void Start();   // From the beginning, even when it is running.
  void Stop();    // Where it is, without an end report.
  void Resume();  // From where it was stopped.

  bool IsRunning() const { return running_; }
  double GetProgress() const { return progress_; }

 private:
  friend class CAnimationManager;

  void Advance(uint64_t now);
  void Step(double forwardProgress);
  void EndCycle();

  CAnimationCallback* client_;
  EasingFunction easing_;
  uint32_t argument_;
  uint32_t duration_;
  uint64_t startTime_ = 0;
  uint64_t stopTime_ = 0;
  double progress_ = 0;
  Cycle cycle_ = Cycle::Once;
  bool reversed_ = false;
  bool running_ = false;
};

// An animator holds a slot only while it runs; one that finds no slot is never advanced.
class CAnimationManager final : public CEventListener {
 public:
  static constexpr size_t kSlotCount = 400;

  static CAnimationManager& GetInstance();

  void Add(CAnimator* animator);
  void OnEvent(DESKTOP_EVENT event, uint32_t parameter) override;

 private:
  CAnimationManager();

  std::array<Weak<CAnimator>, kSlotCount> slots_;
};

}  // namespace qx
