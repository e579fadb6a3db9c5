// Events, timers and task priority, on a clock that only the test moves.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>

#include "tests/host/support/firmware.h"
#include "tests/host/support/service_tables.h"

namespace qx::fake {
namespace {

// UEFI timer spans count units of 100 ns, so ten of them make a microsecond.
constexpr uint64_t kTicksPerMicrosecond = 10;
constexpr uint64_t kTimerInterruptMicroseconds = 10'000;
// Ten minutes of simulated time, which WaitForEvent covers in 60,000 polls of 10 ms each.
constexpr uint64_t kLongestWaitMicroseconds = 600'000'000;

struct EventRecord {
  uint32_t type;
  EFI_TPL tpl;
  EFI_EVENT_NOTIFY notify;
  void* context;
  std::optional<EFI_GUID> group;
  // For a notify-signal event this is true exactly while it sits in State::pending. For other
  // events it stays true until CheckEvent consumes it.
  bool signalled = false;
  // Absolute clock time in microseconds, empty while the timer is not armed.
  std::optional<uint64_t> due;
  uint64_t period = 0;
};

struct State {
  uint64_t now = 0;
  EFI_TPL tpl = TPL_APPLICATION;
  // Event handles are this counter cast to a pointer. It is incremented before use, so no handle
  // is null and a closed one is not given out again.
  uintptr_t lastId = 0;
  std::map<EFI_EVENT, EventRecord> events;
  std::deque<EFI_EVENT> pending;
  std::multimap<uint64_t, std::function<void()>> actions;
};

State& Events() {
  static auto& state = Permanent<State>();
  return state;
}

EventRecord* Find(EFI_EVENT event) {
  const auto found = Events().events.find(event);
  return found == Events().events.end() ? nullptr : &found->second;
}

void Require(bool condition, const char* complaint) {
  if (condition) return;
  std::fprintf(stderr, "%s\n", complaint);
  std::abort();
}

// Runs callbacks from the highest level down. max_element picks the first of equals, so events of
// one level run in the order they were signalled. With levels 8 and 16 pending at level 4, the one
// at 16 runs first; at level 8 only the one at 16 runs and the other stays queued.
void RunPendingNotifications() {
  State& state = Events();
  while (!state.pending.empty()) {
    const auto next = std::ranges::max_element(state.pending, {},
                                               [](EFI_EVENT event) { return Find(event)->tpl; });
    EFI_EVENT event = *next;
    EventRecord& record = *Find(event);
    if (record.tpl <= state.tpl) return;
    // The event leaves the queue and loses its flag before the callback runs, so the callback can
    // signal it again. The record is not touched after the callback returns, so the callback may
    // also close its own event.
    state.pending.erase(next);
    if (record.type & EVT_NOTIFY_SIGNAL) record.signalled = false;
    const EFI_TPL interrupted = std::exchange(state.tpl, record.tpl);
    record.notify(event, record.context);
    state.tpl = interrupted;
  }
}

// A signal that arrives before the previous one was consumed is merged with it, which keeps an
// event from being queued twice.
void Mark(EFI_EVENT event, EventRecord& record) {
  if (std::exchange(record.signalled, true)) return;
  if (record.type & EVT_NOTIFY_SIGNAL) Events().pending.push_back(event);
}

EFI_TPL EFIAPI RaiseTpl(EFI_TPL tpl) {
  Require(tpl >= Events().tpl, "RaiseTPL to a lower level");
  return std::exchange(Events().tpl, tpl);
}

void EFIAPI RestoreTpl(EFI_TPL tpl) {
  Require(tpl <= Events().tpl, "RestoreTPL to a higher level");
  // The level has to drop first, because RunPendingNotifications compares the waiting events with
  // it.
  Events().tpl = tpl;
  RunPendingNotifications();
}

EFI_STATUS EFIAPI CreateEventEx(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify,
                                const void* context, const EFI_GUID* group, EFI_EVENT* event) {
  // A notification at TPL_APPLICATION or below could not run, as RunPendingNotifications needs a
  // level strictly above the current one.
  if ((type & (EVT_NOTIFY_SIGNAL | EVT_NOTIFY_WAIT)) && (!notify || tpl <= TPL_APPLICATION))
    return EFI_INVALID_PARAMETER;
  *event = reinterpret_cast<EFI_EVENT>(++Events().lastId);
  Events().events[*event] = {type, tpl, notify, const_cast<void*>(context),
                             group ? std::optional(*group) : std::nullopt};
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI CreateEvent(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context,
                              EFI_EVENT* event) {
  return CreateEventEx(type, tpl, notify, context, nullptr, event);
}

EFI_STATUS EFIAPI CloseEvent(EFI_EVENT event) {
  // The queue is cleaned before the record goes, since RunPendingNotifications dereferences the
  // record of each queued event.
  std::erase(Events().pending, event);
  Require(Events().events.erase(event) == 1, "CloseEvent of an event that is not open");
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SignalEvent(EFI_EVENT event) {
  EventRecord* record = Find(event);
  if (!record) return EFI_INVALID_PARAMETER;
  Mark(event, *record);
  // All members of the group are marked before a callback runs, so callbacks that create or close
  // events cannot disturb this loop. The event itself matches too, but its second Mark does
  // nothing.
  for (auto& [other, member] : Events().events) {
    if (record->group && member.group == record->group) Mark(other, member);
  }
  RunPendingNotifications();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI CheckEvent(EFI_EVENT event) {
  EventRecord* record = Find(event);
  if (!record || (record->type & EVT_NOTIFY_SIGNAL)) return EFI_INVALID_PARAMETER;
  // The callback of a notify-wait event gets the chance to signal it here, so the flag is read
  // only afterwards.
  if (!record->signalled && (record->type & EVT_NOTIFY_WAIT))
    record->notify(event, record->context);
  return std::exchange(record->signalled, false) ? EFI_SUCCESS : EFI_NOT_READY;
}

// Polls the events in order and moves the clock one timer interrupt between rounds. On return,
// *index is the position of the event that ended the wait, whether it was signalled or refused by
// CheckEvent.
EFI_STATUS EFIAPI WaitForEvent(size_t count, EFI_EVENT* events, size_t* index) {
  if (Events().tpl != TPL_APPLICATION) return EFI_UNSUPPORTED;
  for (uint64_t waited = 0; waited < kLongestWaitMicroseconds;
       waited += kTimerInterruptMicroseconds) {
    for (*index = 0; *index < count; ++*index) {
      const EFI_STATUS status = CheckEvent(events[*index]);
      if (status != EFI_NOT_READY) return status;
    }
    AdvanceTime(kTimerInterruptMicroseconds);
  }
  HaltMachine();
}

EFI_STATUS EFIAPI SetTimer(EFI_EVENT event, EFI_TIMER_DELAY type, uint64_t span) {
  EventRecord* record = Find(event);
  if (!record || !(record->type & EVT_TIMER)) return EFI_INVALID_PARAMETER;
  // Rounds up, so a timer does not fire early: 15 ticks give (15 + 9) / 10 = 2 microseconds. A
  // span of 0 means the next timer interrupt, 10,000 microseconds on.
  const uint64_t microseconds = span == 0
                                    ? kTimerInterruptMicroseconds
                                    : (span + kTicksPerMicrosecond - 1) / kTicksPerMicrosecond;
  record->due = type == TimerCancel ? std::nullopt : std::optional(Events().now + microseconds);
  record->period = type == TimerPeriodic ? microseconds : 0;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Stall(size_t microseconds) {
  AdvanceTime(microseconds);
  return EFI_SUCCESS;
}

// Gives UINT64_MAX when nothing is scheduled. An unarmed timer contributes the minimum found so
// far and so changes nothing.
uint64_t NextDueTime() {
  uint64_t next = Events().actions.empty() ? UINT64_MAX : Events().actions.begin()->first;
  for (const auto& [event, record] : Events().events)
    next = std::min(next, record.due.value_or(next));
  return next;
}

void FireWhatIsDue() {
  State& state = Events();
  for (auto& [event, record] : state.events) {
    if (!record.due || *record.due > state.now) continue;
    record.due = record.period ? std::optional(state.now + record.period) : std::nullopt;
    // Timers are only marked in this loop; their callbacks wait until it is over, because they may
    // change the map it walks.
    Mark(event, record);
  }
  while (!state.actions.empty() && state.actions.begin()->first <= state.now) {
    // The entry is taken out before it runs, so an action may call After itself. One that it adds
    // with no delay still runs in this loop.
    state.actions.extract(state.actions.begin()).mapped()();
  }
  RunPendingNotifications();
}

}  // namespace

// Stops at each due time on the way, so callbacks see the clock at the moment they were due. A
// callback may itself stall: if one due at 50 stalls for 200 during an advance from 0 to 100, the
// clock already stands at 250, and the std::max calls keep it from going back.
void AdvanceTime(uint64_t microseconds) {
  State& state = Events();
  const uint64_t end = state.now + microseconds;
  for (uint64_t next = NextDueTime(); next <= end; next = NextDueTime()) {
    state.now = std::max(state.now, next);
    FireWhatIsDue();
  }
  state.now = std::max(state.now, end);
}

uint64_t MicrosecondsSincePowerOn() {
  return Events().now;
}

void After(uint64_t microseconds, std::function<void()> action) {
  Events().actions.emplace(Events().now + microseconds, std::move(action));
}

EFI_TPL CurrentTpl() {
  return Events().tpl;
}

size_t OpenEventCount() {
  return Events().events.size();
}

void AddEventServices(EFI_BOOT_SERVICES& services) {
  services.RaiseTPL = RaiseTpl;
  services.RestoreTPL = RestoreTpl;
  services.CreateEvent = CreateEvent;
  services.CreateEventEx = CreateEventEx;
  services.CloseEvent = CloseEvent;
  services.SignalEvent = SignalEvent;
  services.CheckEvent = CheckEvent;
  services.WaitForEvent = WaitForEvent;
  services.SetTimer = SetTimer;
  services.Stall = Stall;
}

}  // namespace qx::fake
