#include "toolkit/desktop/desktop.h"

#include <algorithm>
#include <span>
#include <utility>

#include "runtime/services.h"
#include "toolkit/desktop/clock.h"
#include "toolkit/desktop/compositor.h"
#include "toolkit/desktop/deferred_updates.h"
#include "toolkit/desktop/focus_list.h"
#include "toolkit/desktop/frame_trace.h"
#include "toolkit/desktop/pointer_dispatcher.h"

namespace qx {

bool gModalSingleTurn = false;

namespace {

// Counted for the driver's whole life, so that no key number is given twice.
uint32_t gKeysDispatched = 0;

// More than any keyboard or pointer queues, so that emptying them after a hold ends even while
// the user goes on typing or moving.
constexpr int kMostDroppedAfterHold = 256;

constexpr uint8_t BitOf(DESKTOP_EVENT event) {
  return 1 << static_cast<int>(event);
}

std::optional<KEY_RECORD> ReadKey(KEY_CODE_READER_PROTOCOL* reader) {
  KEY_RECORD key;
  if (EFI_ERROR(reader->ReadKey(reader, &key)) || IsModifierAlone(key)) return std::nullopt;
  return key;
}

// Dropping the rest keeps a held key from piling up behind slow repaints.
std::optional<KEY_RECORD> ReadKeyAndDropRest(KEY_CODE_READER_PROTOCOL* reader) {
  const auto key = ReadKey(reader);
  while (key && ReadKey(reader)) {
  }
  return key;
}

std::optional<KEY_RECORD> ReadKey(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* input) {
  EFI_KEY_DATA data{};
  if (!input || EFI_ERROR(input->ReadKeyStrokeEx(input, &data))) return std::nullopt;
  return KEY_RECORD{data.Key.ScanCode, data.Key.UnicodeChar, data.KeyState.KeyShiftState,
                    data.KeyState.KeyToggleState};
}

UiScale CurrentScale() {
  const CDesktopHost* host = CDesktop::GetInstance().GetHost();
  return host ? host->GetUiScale() : UiScale{};
}

}  // namespace

int ScaleX(int length) {
  return static_cast<int>(length * CurrentScale().x);
}

int ScaleY(int length) {
  return static_cast<int>(length * CurrentScale().y);
}

CDesktop::CDesktop()
    : keyCodeReader_(HandleProtocol<KEY_CODE_READER_PROTOCOL>(gST->ConsoleInHandle)),
      textInput_(keyCodeReader_
                     ? nullptr
                     : HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle)) {
  AddKeyHandler(&CFocusList::GetInstance());
  AddPointerHandler(&CPointerDispatcher::GetInstance());
}

CDesktop& CDesktop::GetInstance() {
  static auto* const instance = new CDesktop;
  return *instance;
}

void CDesktop::Run() {
  runExit_ = false;
  while (!runExit_) RunTurn();
}

void CDesktop::RunTurn() {
  HandleEventsAndInput();
  if (host_) host_->OnTurn();
  CDeferredUpdateList::GetInstance().Run();
}

void CDesktop::RunModal() {
  modalExit_ = false;
  while (!modalExit_) {
    HandleEventsAndInput();
    CDeferredUpdateList::GetInstance().Run();
    if (gModalSingleTurn) modalExit_ = true;
  }
}

void CDesktop::HandleEventsAndInput() {
  for (const auto event : {DESKTOP_EVENT::Render, DESKTOP_EVENT::Compose, DESKTOP_EVENT::Animate}) {
    if ((pendingEvents_ & BitOf(event)) == 0) continue;
    pendingEvents_ &= ~BitOf(event);
    DispatchEvent(event);
  }
  PollKeyboard();
  PollPointer();
  RunTimers();
}

int CDesktop::RegisterListener(CEventListener* listener, DESKTOP_EVENT event, uint32_t parameter) {
  const auto slot = std::ranges::find(
      listeners_, nullptr, [](const DESKTOP_LISTENER& entry) { return entry.listener.Get(); });
  if (!listener || slot == listeners_.end()) return kNoSlot;
  slot->listener = listener;
  slot->event = event;
  slot->parameter = parameter;
  return static_cast<int>(slot - listeners_.begin());
}

void CDesktop::RaiseEvent(DESKTOP_EVENT event) {
  pendingEvents_ |= BitOf(event);
}

// Listeners and timers may fill or empty slots while they are called, so each slot is read as its
// turn comes.
void CDesktop::DispatchEvent(DESKTOP_EVENT event) {
  for (const DESKTOP_LISTENER& entry : listeners_) {
    if (entry.listener && entry.event == event) entry.listener->OnEvent(event, entry.parameter);
  }
}

int CDesktop::AddTimer(CDesktopTimer* timer, int periodMilliseconds) {
  const auto slot = std::ranges::find(timers_, nullptr,
                                      [](const DESKTOP_TIMER& entry) { return entry.timer.Get(); });
  if (!timer || periodMilliseconds <= 0 || slot == timers_.end()) return kNoSlot;
  slot->timer = timer;
  slot->period = periodMilliseconds;
  slot->firedUpTo = ClockMilliseconds();
  return static_cast<int>(slot - timers_.begin());
}

void CDesktop::RunTimers() {
  const uint64_t now = ClockMilliseconds();
  for (DESKTOP_TIMER& entry : timers_) {
    // A period is counted before its tick, or a modal loop inside the tick would fire it again.
    while (entry.timer && entry.firedUpTo + entry.period <= now) {
      entry.firedUpTo += entry.period;
      entry.timer->Tick();
    }
  }
}

int CDesktop::AddHandler(CInputHandler* handler, size_t first, size_t count) {
  if (!handler) return kNoSlot;
  RemoveHandler(handler);
  const auto slots = std::span(handlers_).subspan(first, count);
  const auto slot = std::ranges::find(slots, nullptr, &Weak<CInputHandler>::Get);
  if (slot == slots.end()) return kNoSlot;
  *slot = handler;
  return static_cast<int>(first + (slot - slots.begin()));
}

void CDesktop::RemoveHandler(const CInputHandler* handler) {
  for (Weak<CInputHandler>& slot : handlers_) {
    if (slot == handler) slot = nullptr;
  }
}

// The slot's place in the table says what kind of handler it holds.
CKeyHandler* CDesktop::KeyHandlerAt(size_t slot) const {
  return static_cast<CKeyHandler*>(handlers_[slot].Get());
}

CPointerHandler* CDesktop::PointerHandlerAt(size_t slot) const {
  return static_cast<CPointerHandler*>(handlers_[kFirstPointerSlot + slot].Get());
}

int CDesktop::AddKeyHandler(CKeyHandler* handler) {
  return AddHandler(handler, 0, kKeyHandlerCount);
}

void CDesktop::RemoveKeyHandler(CKeyHandler* handler) {
  RemoveHandler(handler);
}

// A handler may fill or empty slots while it is called, so each slot is read as its turn comes.
template <typename Operation>
void CDesktop::TellKeyHandlers(Operation operation) {
  for (size_t slot = 0; slot < kKeyHandlerCount; ++slot) {
    if (CKeyHandler* handler = KeyHandlerAt(slot)) operation(*handler);
  }
}

void CDesktop::AddFocusItem(CViewElement* element, bool enabled) {
  TellKeyHandlers([&](CKeyHandler& handler) { handler.AddItem(element, enabled); });
}

void CDesktop::FocusFirstItem() {
  TellKeyHandlers([](CKeyHandler& handler) { handler.FocusFirst(); });
}

void CDesktop::ClearFocusItems() {
  TellKeyHandlers([](CKeyHandler& handler) { handler.Clear(); });
}

void CDesktop::SetFocus(CViewElement* element) {
  TellKeyHandlers([&](CKeyHandler& handler) { handler.SetFocus(element); });
}

void CDesktop::HoldInput() {
  ResetPointerHandlers();
  inputHeld_ = true;
}

void CDesktop::ReleaseInput() {
  if (!inputHeld_) return;
  for (int dropped = 0; dropped < kMostDroppedAfterHold && ReadNextKey(); ++dropped) {
  }
  for (int dropped = 0; dropped < kMostDroppedAfterHold && pointerDevice_; ++dropped) {
    const auto sample = pointerDevice_->GetState();
    if (!sample) break;
    FollowHeldPointer(*sample);
  }
  inputHeld_ = false;
}

std::optional<KEY_RECORD> CDesktop::ReadNextKey() {
  return keyCodeReader_ ? ReadKeyAndDropRest(keyCodeReader_) : ReadKey(textInput_);
}

void CDesktop::PollKeyboard() {
  const auto key = ReadNextKey();
  if (!key || inputHeld_) return;
  TraceKey();
  lastKey_ = *key;
  DispatchKey();
}

void CDesktop::DispatchKey() {
  const KEY_RECORD key = lastKey_;
  const uint32_t outer = std::exchange(keySerial_, ++gKeysDispatched);
  const KEY_ACTION action = host_ ? host_->MapKeyToAction(key) : KEY_ACTION::None;
  TellKeyHandlers([action](CKeyHandler& handler) { handler.OnKey(action); });
  keySerial_ = outer;
}

void CDesktop::PollPointer() {
  const auto sample = pointerDevice_ ? pointerDevice_->GetState() : std::nullopt;
  if (!sample) return;
  if (inputHeld_) return FollowHeldPointer(*sample);
  if (sample->state == PointerState::WheelUp) return DispatchWheel(SCAN_UP);
  if (sample->state == PointerState::WheelDown) return DispatchWheel(SCAN_DOWN);

  pointerPosition_ = sample->position;
  DispatchButtons(sample->state);
  MoveCursor();
}

// The held flags as DispatchButtons leaves them, without telling any handler.
void CDesktop::FollowHeldPointer(const POINTER_SAMPLE& sample) {
  if (sample.state == PointerState::WheelUp || sample.state == PointerState::WheelDown) return;
  pointerPosition_ = sample.position;
  leftHeld_ = sample.state == PointerState::Left;
  rightHeld_ = sample.state == PointerState::Right;
  MoveCursor();
}

void CDesktop::MoveCursor() {
  if (CViewElement* cursor = CCompositor::GetInstance().GetCursorElement()) {
    cursor->SetPosition(pointerPosition_);
  }
}

void CDesktop::DispatchWheel(uint16_t scanCode) {
  lastKey_.scanCode = scanCode;
  lastKey_.character = 0;
  DispatchKey();
}

// The held flags change before the handlers run, since a click may start a modal loop that polls
// the pointer again.
void CDesktop::DispatchButtons(PointerState state) {
  const HeldButtons held{std::exchange(leftHeld_, state == PointerState::Left),
                         std::exchange(rightHeld_, state == PointerState::Right)};
  switch (state) {
    case PointerState::Left: return OnLeftButtonState(held);
    case PointerState::Right: return OnRightButtonState(held);
    case PointerState::Third: return OnThirdButtonState(held);
    default: return OnNoButtonState(held);
  }
}

void CDesktop::OnLeftButtonState(HeldButtons before) {
  TellPointerHandlers(before.left ? &CPointerHandler::OnMove : &CPointerHandler::OnLeftDown);
  if (before.right) TellPointerHandlers(&CPointerHandler::OnRightUp);
}

void CDesktop::OnRightButtonState(HeldButtons before) {
  TellPointerHandlers(before.right ? &CPointerHandler::OnMove : &CPointerHandler::OnRightDown);
  if (before.left) TellPointerHandlers(&CPointerHandler::OnLeftUp);
}

// A held left button ends here without a release.
void CDesktop::OnThirdButtonState(HeldButtons before) {
  TellPointerHandlers(&CPointerHandler::OnThirdButton);
  if (before.right) TellPointerHandlers(&CPointerHandler::OnRightUp);
}

void CDesktop::OnNoButtonState(HeldButtons before) {
  if (before.left) TellPointerHandlers(&CPointerHandler::OnLeftUp);
  if (before.right) TellPointerHandlers(&CPointerHandler::OnRightUp);
  TellPointerHandlers(&CPointerHandler::OnMove);
}

void CDesktop::TellPointerHandlers(PointerOperation operation) {
  for (size_t slot = 0; slot < kPointerHandlerCount; ++slot) {
    if (CPointerHandler* handler = PointerHandlerAt(slot)) {
      (handler->*operation)(pointerPosition_, kNoPointerFlags);
    }
  }
}

int CDesktop::AddPointerHandler(CPointerHandler* handler) {
  return AddHandler(handler, kFirstPointerSlot, kPointerHandlerCount);
}

void CDesktop::RemovePointerHandler(CPointerHandler* handler) {
  RemoveHandler(handler);
}

void CDesktop::ResetPointerHover() {
  TellPointerHandlers(&CPointerHandler::ResetHover);
}

// The dispatcher's release is one that makes no click, whatever its press; the other handlers
// get a release at the screen's corner and leave their slots.
void CDesktop::ResetPointerHandlers() {
  CPointerDispatcher::GetInstance().CancelPress();
  for (size_t slot = 1; slot < kPointerHandlerCount; ++slot) {
    if (CPointerHandler* handler = PointerHandlerAt(slot)) handler->OnLeftUp({}, kNoPointerFlags);
    handlers_[kFirstPointerSlot + slot] = nullptr;
  }
}

}  // namespace qx
