#include "toolkit/desktop/desktop.h"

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
      textInput_(HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle)) {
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
  if (pointerDevice_) pointerDevice_->EndTurn();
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

void CDesktop::RegisterListener(CEventListener* listener, DESKTOP_EVENT event) {
  listeners_.push_back({listener, event});
}

void CDesktop::RaiseEvent(DESKTOP_EVENT event) {
  pendingEvents_ |= BitOf(event);
}

void CDesktop::DispatchEvent(DESKTOP_EVENT event) {
  // By index, here and for the timers: the list may grow during a call.
  for (size_t i = 0; i < listeners_.size(); ++i) {  // NOLINT(modernize-loop-convert)
    if (listeners_[i].event == event) listeners_[i].listener->OnEvent(event);
  }
}

void CDesktop::AddTimer(int periodMilliseconds, void (*tick)()) {
  timers_.push_back({tick, periodMilliseconds, ClockMilliseconds()});
}

void CDesktop::RunTimers() {
  const uint64_t now = ClockMilliseconds();
  for (size_t i = 0; i < timers_.size(); ++i) {  // NOLINT(modernize-loop-convert)
    // A period is counted before its tick, or a modal loop inside the tick would fire it again.
    while (timers_[i].firedUpTo + timers_[i].period <= now) {
      timers_[i].firedUpTo += timers_[i].period;
      timers_[i].tick();
    }
  }
}

bool CDesktop::AddKeyHandler(CKeyHandler* handler) {
  RemoveKeyHandler(handler);
  const auto slot = std::ranges::find(keyHandlers_, nullptr, &Weak<CKeyHandler>::Get);
  if (slot == keyHandlers_.end()) return false;
  *slot = handler;
  return true;
}

void CDesktop::RemoveKeyHandler(CKeyHandler* handler) {
  for (Weak<CKeyHandler>& slot : keyHandlers_) {
    if (slot == handler) slot = nullptr;
  }
}

// A handler may fill or empty slots while it is called, so each slot is read as its turn comes.
template <typename Operation>
void CDesktop::TellKeyHandlers(Operation operation) {
  for (size_t i = 0; i < keyHandlers_.size(); ++i) {  // NOLINT(modernize-loop-convert)
    if (CKeyHandler* handler = keyHandlers_[i]) operation(*handler);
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

void CDesktop::PollKeyboard() {
  const auto key = keyCodeReader_ ? ReadKeyAndDropRest(keyCodeReader_) : ReadKey(textInput_);
  if (!key) return;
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
  if (sample->state == PointerState::WheelUp) return DispatchWheel(SCAN_UP);
  if (sample->state == PointerState::WheelDown) return DispatchWheel(SCAN_DOWN);

  pointerPosition_ = sample->position;
  DispatchButtons(sample->state);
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

void CDesktop::TellPointerHandlers(void (CPointerHandler::*operation)(Point)) {
  for (CPointerHandler* handler : pointerHandlers_) {
    if (handler) (handler->*operation)(pointerPosition_);
  }
}

bool CDesktop::AddPointerHandler(CPointerHandler* handler) {
  RemovePointerHandler(handler);
  const auto slot = std::ranges::find(pointerHandlers_, nullptr, &Weak<CPointerHandler>::Get);
  if (slot == pointerHandlers_.end()) return false;
  *slot = handler;
  return true;
}

void CDesktop::RemovePointerHandler(CPointerHandler* handler) {
  for (Weak<CPointerHandler>& slot : pointerHandlers_) {
    if (slot == handler) slot = nullptr;
  }
}

void CDesktop::ResetPointerHover() {
  for (CPointerHandler* handler : pointerHandlers_) {
    if (handler) handler->ResetHover();
  }
}

void CDesktop::ResetPointerHandlers() {
  CPointerDispatcher::GetInstance().CancelPress();
  for (Weak<CPointerHandler>& slot : std::span(pointerHandlers_).subspan(1)) {
    if (slot) slot->OnLeftUp({});
    slot = nullptr;
  }
}

}  // namespace qx
