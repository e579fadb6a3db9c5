// The toolkit's main loop and input hub. Painting, animation, keys, the pointer, timers and
// deferred updates all happen inside Run or RunModal.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "toolkit/desktop/desktop_host.h"
#include "toolkit/desktop/desktop_timer.h"
#include "toolkit/desktop/event_listener.h"
#include "toolkit/desktop/key_handler.h"
#include "toolkit/desktop/pointer.h"

namespace qx {

class CViewElement;

// While it is set, RunModal returns after one turn.
extern bool gModalSingleTurn;

class CDesktop {
 public:
  // One table of handler slots: keyboard handlers first, then pointer handlers.
  static constexpr size_t kKeyHandlerCount = 5;
  static constexpr size_t kPointerHandlerCount = 5;
  static constexpr size_t kFirstPointerSlot = kKeyHandlerCount;
  static constexpr size_t kHandlerSlotCount = kKeyHandlerCount + kPointerHandlerCount;
  static constexpr size_t kTimerCount = 20;
  static constexpr size_t kListenerCount = 10;
  // What the adding operations return when every slot is taken; nothing is then changed.
  static constexpr int kNoSlot = -1;

  static CDesktop& GetInstance();

  CDesktopHost* GetHost() const { return host_; }
  void SetHost(CDesktopHost* host) { host_ = host; }
  CPointerDevice* GetPointerDevice() const { return pointerDevice_; }
  void SetPointerDevice(CPointerDevice* device) { pointerDevice_ = device; }

  // Each loop clears its exit flag on entry only. All nested modal loops share one flag.
  void Run();
  void RunModal();
  void ExitRun() { runExit_ = true; }
  void ExitModal() { modalExit_ = true; }
  // Takes back an ExitModal that a nested loop used, so that the loop around it goes on.
  void ResumeModal() { modalExit_ = false; }
  bool IsRunExiting() const { return runExit_; }
  bool IsModalExiting() const { return modalExit_; }

  // One turn of the outer loop.
  void RunTurn();

  // Takes the first free listener slot and returns its index. There is no unregistering; a
  // listener that is destroyed leaves its slot.
  int RegisterListener(CEventListener* listener, DESKTOP_EVENT event, uint32_t parameter);
  void RaiseEvent(DESKTOP_EVENT event);
  void DispatchEvent(DESKTOP_EVENT event);

  // Takes the first free timer slot and returns its index; the timer's periods are counted from
  // now. A period that is not positive is refused.
  int AddTimer(CDesktopTimer* timer, int periodMilliseconds);

  // The keyboard. Every key goes to each handler in turn, and so do these four. Adding returns
  // the handler's slot.
  int AddKeyHandler(CKeyHandler* handler);
  void RemoveKeyHandler(CKeyHandler* handler);
  void AddFocusItem(CViewElement* element, bool enabled);
  void FocusFirstItem();
  void ClearFocusItems();
  void SetFocus(CViewElement* element);
  const KEY_RECORD& GetLastKey() const { return lastKey_; }
  // Numbers the keys in the order they come, from 1; 0 while none is being dispatched. It stays the
  // same while a key rises through the focused element's ancestors, also after a modal loop that
  // the key started, whose own keys have higher numbers.
  uint32_t GetKeySerial() const { return keySerial_; }
  bool UsesKeyCodeReader() const { return keyCodeReader_ != nullptr; }

  // While input is held, the loops still paint and run the timers, but the keys and pointer
  // samples that they read reach no handler and are lost, and so are those still waiting when the
  // hold ends. The buttons' state follows the samples meanwhile, so that letting go of a button
  // pressed during the hold makes no click; the cursor follows the pointer. Holding ends every
  // press and drag without a click.
  void HoldInput();
  void ReleaseInput();
  bool IsInputHeld() const { return inputHeld_; }

  // The pointer. Adding returns the handler's slot; the dispatcher holds the first.
  int AddPointerHandler(CPointerHandler* handler);
  void RemovePointerHandler(CPointerHandler* handler);
  void ResetPointerHover();
  // Ends every press and drag without a click, and drops all handlers but the dispatcher.
  void ResetPointerHandlers();
  Point GetPointerPosition() const { return pointerPosition_; }
  bool IsLeftButtonHeld() const { return leftHeld_; }
  // Before a popup's loop, so that it gets no release for the press that opened it.
  void ForgetLeftButton() { leftHeld_ = false; }

 private:
  struct DESKTOP_LISTENER {
    Weak<CEventListener> listener;
    DESKTOP_EVENT event{};
    uint32_t parameter = 0;
  };

  struct DESKTOP_TIMER {
    Weak<CDesktopTimer> timer;
    int32_t period = 0;
    uint64_t firedUpTo = 0;  // The time in milliseconds up to which whole periods were fired.
  };

  using PointerOperation = void (CPointerHandler::*)(Point, PointerFlags);

  CDesktop();

  void HandleEventsAndInput();
  std::optional<KEY_RECORD> ReadNextKey();
  void PollKeyboard();
  void DispatchKey();
  void PollPointer();
  void FollowHeldPointer(const POINTER_SAMPLE& sample);
  void MoveCursor();
  void DispatchWheel(uint16_t scanCode);
  struct HeldButtons {
    bool left;
    bool right;
  };

  void DispatchButtons(PointerState state);
  void OnLeftButtonState(HeldButtons before);
  void OnRightButtonState(HeldButtons before);
  void OnThirdButtonState(HeldButtons before);
  void OnNoButtonState(HeldButtons before);
  void TellPointerHandlers(PointerOperation operation);
  int AddHandler(CInputHandler* handler, size_t first, size_t count);
  void RemoveHandler(const CInputHandler* handler);
  CKeyHandler* KeyHandlerAt(size_t slot) const;
  CPointerHandler* PointerHandlerAt(size_t slot) const;
  template <typename Operation>
  void TellKeyHandlers(Operation operation);
  void RunTimers();

  KEY_CODE_READER_PROTOCOL* keyCodeReader_;
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* textInput_;
  CDesktopHost* host_ = nullptr;
  CPointerDevice* pointerDevice_ = nullptr;
  bool runExit_ = false;
  bool modalExit_ = false;
  bool inputHeld_ = false;
  uint8_t pendingEvents_ = 0;
  KEY_RECORD lastKey_{};
  uint32_t keySerial_ = 0;
  Point pointerPosition_;
  bool leftHeld_ = false;
  bool rightHeld_ = false;
  std::array<Weak<CInputHandler>, kHandlerSlotCount> handlers_;
  std::array<DESKTOP_TIMER, kTimerCount> timers_;
  std::array<DESKTOP_LISTENER, kListenerCount> listeners_;
};

}  // namespace qx
