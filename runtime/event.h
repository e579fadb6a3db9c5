// Owned UEFI events and timers, and task priority held for a scope.
#pragma once

#include <utility>

#include "runtime/result.h"
#include "uefi/system_table.h"

namespace qx {

// Timer spans, in the firmware's unit of 100 ns.
constexpr uint64_t Milliseconds(uint64_t count) {
  return count * 10'000;
}
constexpr uint64_t Seconds(uint64_t count) {
  return Milliseconds(count * 1000);
}

// Closes its event when destroyed or assigned to. It tests false when it holds none.
class Event {
 public:
  Event() = default;
  explicit Event(EFI_EVENT event) : event_(event) {}
  Event(Event&& other) noexcept : event_(other.Release()) {}
  Event& operator=(Event&& other) noexcept;
  ~Event() { Close(); }

  explicit operator bool() const { return event_ != nullptr; }
  EFI_EVENT Get() const { return event_; }

  // For an event that is to outlive its owner.
  EFI_EVENT Release() { return std::exchange(event_, nullptr); }
  void Close();

  // True once for each time an event without a notify function was signalled.
  bool TakeSignal() const;
  EFI_STATUS SetTimer(EFI_TIMER_DELAY type, uint64_t span) const;

 private:
  EFI_EVENT event_ = nullptr;
};

// An event that calls `notify` when signalled; with a `group`, whenever the group is.
Result<Event> CreateNotifyEvent(EFI_EVENT_NOTIFY notify, void* context = nullptr,
                                EFI_TPL tpl = TPL_CALLBACK, const EFI_GUID* group = nullptr);

// An armed timer. Without a notify function it is polled or waited for.
Result<Event> CreateTimerEvent(EFI_TIMER_DELAY type, uint64_t span,
                               EFI_EVENT_NOTIFY notify = nullptr, void* context = nullptr,
                               EFI_TPL tpl = TPL_CALLBACK);

// Calls `notify` whenever the protocol is installed from now on.
Result<Event> WatchProtocol(const EFI_GUID& protocol, EFI_EVENT_NOTIFY notify,
                            void* context = nullptr, void** registration = nullptr);

// A notify function that sets the bool which its context points to.
void EFIAPI SetBooleanFlag(EFI_EVENT event, void* flag);

// Signals whoever watches this GUID as a protocol, by installing it and removing it again.
void SignalEventByGuid(const EFI_GUID& guid);

EFI_STATUS SignalEventGroup(const EFI_GUID& group);

class ScopedRaisedTpl {
 public:
  explicit ScopedRaisedTpl(EFI_TPL tpl);
  ScopedRaisedTpl(const ScopedRaisedTpl&) = delete;
  ~ScopedRaisedTpl();

 private:
  EFI_TPL previous_;
};

// Drops to the application level, where alone keys can be waited for and images started, and gives
// the caller's level back.
class ScopedApplicationTpl {
 public:
  ScopedApplicationTpl();
  ScopedApplicationTpl(const ScopedApplicationTpl&) = delete;
  ~ScopedApplicationTpl();

 private:
  EFI_TPL previous_;
};

}  // namespace qx
