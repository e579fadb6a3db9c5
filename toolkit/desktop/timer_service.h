// Periodic timers for elements and other objects. They count in ticks of 100 ms, and only while a
// desktop loop runs.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "toolkit/base/ref.h"
#include "toolkit/desktop/desktop_timer.h"

namespace qx {

class CViewElement;

// A member of whoever is to be called; destroying it stops it, even from inside its own call.
class CCallbackTimer final : public CWeakTarget {
 public:
  explicit CCallbackTimer(std::function<void()> onTick) : onTick_(std::move(onTick)) {}

  // Counts afresh when it is running already. False when every timer is in use.
  bool Start(int periodInTicks);
  void Stop();
  bool IsRunning() const { return period_ != 0; }

 private:
  friend class CTimerService;

  std::function<void()> onTick_;
  int period_ = 0;
  int countdown_ = 0;
};

enum class ElementTimerId : uint8_t {};

// It takes a desktop timer slot when it is made; without a free one it never ticks.
class CTimerService final : public CDesktopTimer {
 public:
  static constexpr int kTickMilliseconds = 100;
  static constexpr size_t kTimerCount = 64;

  static CTimerService& GetInstance();

  // Calls the owner's OnTimer. The timer stays taken, but silent, when its element is destroyed.
  std::optional<ElementTimerId> AddElementTimer(CViewElement* element, int periodInTicks,
                                                uint32_t argument = 0);
  void SetTimerElement(ElementTimerId id, CViewElement* element);
  void StopElementTimer(ElementTimerId id);

  void Tick() override;

 private:
  friend class CCallbackTimer;

  struct ElementTimer {
    bool active = false;
    Weak<CViewElement> element;
    int period = 0;
    int countdown = 0;
    uint32_t argument = 0;
  };

  CTimerService();
  bool AddCallbackTimer(CCallbackTimer* timer);

  std::array<ElementTimer, kTimerCount> elementTimers_;
  std::array<Weak<CCallbackTimer>, kTimerCount> callbackTimers_;
};

}  // namespace qx
