#include "toolkit/desktop/timer_service.h"

#include <algorithm>

#include "toolkit/desktop/desktop.h"
#include "toolkit/elements/view_element.h"

namespace qx {
namespace {

// The countdown is reloaded before the timer's call, which may run a modal loop and tick again.
bool CountDown(int& countdown, int period) {
  if (--countdown > 0) return false;
  countdown = period;
  return true;
}

}  // namespace

bool CCallbackTimer::Start(int periodInTicks) {
  if (!IsRunning() && !CTimerService::GetInstance().AddCallbackTimer(this)) return false;
  period_ = countdown_ = std::max(periodInTicks, 1);
  return true;
}

void CCallbackTimer::Stop() {
  period_ = 0;
  for (Weak<CCallbackTimer>& slot : CTimerService::GetInstance().callbackTimers_) {
    if (slot == this) slot = nullptr;
  }
}

CTimerService::CTimerService() {
  CDesktop::GetInstance().AddTimer(this, kTickMilliseconds);
}

CTimerService& CTimerService::GetInstance() {
  static auto* const instance = new CTimerService;
  return *instance;
}

bool CTimerService::AddCallbackTimer(CCallbackTimer* timer) {
  const auto slot = std::ranges::find(callbackTimers_, nullptr, &Weak<CCallbackTimer>::Get);
  if (slot == callbackTimers_.end()) return false;
  *slot = timer;
  return true;
}

std::optional<ElementTimerId> CTimerService::AddElementTimer(CViewElement* element,
                                                             int periodInTicks, uint32_t argument) {
  const auto slot = std::ranges::find(elementTimers_, false, &ElementTimer::active);
  if (slot == elementTimers_.end()) return std::nullopt;
  *slot = {true, element, periodInTicks, periodInTicks, argument};
  return static_cast<ElementTimerId>(slot - elementTimers_.begin());
}

void CTimerService::SetTimerElement(ElementTimerId id, CViewElement* element) {
  elementTimers_[static_cast<size_t>(id)].element = element;
}

void CTimerService::StopElementTimer(ElementTimerId id) {
  elementTimers_[static_cast<size_t>(id)] = {};
}

void CTimerService::Tick() {
  for (ElementTimer& timer : elementTimers_) {
    if (timer.active && CountDown(timer.countdown, timer.period) && timer.element) {
      timer.element->OnTimer(timer.argument);
    }
  }
  for (CCallbackTimer* timer : callbackTimers_) {
    if (!timer || !CountDown(timer->countdown_, timer->period_)) continue;
    const auto onTick = timer->onTick_;  // The call may destroy the timer.
    onTick();
  }
}

}  // namespace qx
