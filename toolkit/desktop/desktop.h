// The toolkit's main loop and input hub. Painting, animation, keys, the pointer, timers and
// deferred updates all happen inside Run or RunModal.
#pragma once

#include <array>
#include <vector>

#include "toolkit/desktop/desktop_host.h"
#include "toolkit/desktop/event_listener.h"
#include "toolkit/desktop/key_handler.h"
#include "toolkit/desktop/pointer.h"

namespace qx {

class CViewElement;

// While it is set, RunModal returns after one turn.
extern bool gModalSingleTurn;

class CDesktop {
 public:
  static constexpr size_t kKeyHandlerCount = 5;
  static constexpr size_t kPointerHandlerCount = 5;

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

  void RegisterListener(CEventListener* listener, DESKTOP_EVENT event);
  void RaiseEvent(DESKTOP_EVENT event);
  void DispatchEvent(DESKTOP_EVENT event);

  // Calls `tick` once for every whole period that has passed.
  void AddTimer(int periodMilliseconds, void (*tick)());

  // The keyboard. Every key goes to each handler in turn, and so do these four. Adding fails
  // when every slot is taken.
  bool AddKeyHandler(CKeyHandler* handler);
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

  // The pointer. Adding fails when every slot is taken.
  bool AddPointerHandler(CPointerHandler* handler);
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
    CEventListener* listener;
    DESKTOP_EVENT event;
  };

  struct DESKTOP_TIMER {
    void (*tick)();
    int period;
    uint64_t firedUpTo;
  };

  CDesktop();

  void HandleEventsAndInput();
  void PollKeyboard();
  void DispatchKey();
  void PollPointer();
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
  void TellPointerHandlers(void (CPointerHandler::*operation)(Point));
  template <typename Operation>
  void TellKeyHandlers(Operation operation);
  void RunTimers();

  KEY_CODE_READER_PROTOCOL* keyCodeReader_;
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* textInput_;
  CDesktopHost* host_ = nullptr;
  CPointerDevice* pointerDevice_ = nullptr;
  bool runExit_ = false;
  bool modalExit_ = false;
  uint8_t pendingEvents_ = 0;
  KEY_RECORD lastKey_{};
  uint32_t keySerial_ = 0;
  Point pointerPosition_;
  bool leftHeld_ = false;
  bool rightHeld_ = false;
  std::array<Weak<CKeyHandler>, kKeyHandlerCount> keyHandlers_;
  std::array<Weak<CPointerHandler>, kPointerHandlerCount> pointerHandlers_;
  std::vector<DESKTOP_LISTENER> listeners_;
  std::vector<DESKTOP_TIMER> timers_;
};

}  // namespace qx
