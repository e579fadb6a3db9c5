// The action source of the text-mode dialogs: it turns the keyboard and a tick timer into the
// actions that the popups handle. A dialog makes one for as long as it runs.
#pragma once

#include "runtime/event.h"
#include "uefi/board/key_code_reader.h"

namespace qx {

struct UI_ACTION_RECORD {
  enum class Kind : uint16_t { None = 0, Key = 1, Ticks = 2 };

  Kind kind = Kind::None;
  KEY_RECORD key{};
  uint32_t ticks = 0;  // Of 0.1 s, since the last timer action.
};

class UI_INPUT_ACTION {
 public:
  // Starts the tick timer; without one there are only key actions.
  UI_INPUT_ACTION();
  UI_INPUT_ACTION(const UI_INPUT_ACTION&) = delete;
  UI_INPUT_ACTION& operator=(const UI_INPUT_ACTION&) = delete;

  // A pending action stays until it is cleared. Ticks come before keys; a key is waited for at
  // most 50 ms, and EFI_UNSUPPORTED says that none came.
  EFI_STATUS GetAction();
  void ClearAction();

  const UI_ACTION_RECORD& Action() const { return action_; }
  bool HasKey() const { return action_.kind == UI_ACTION_RECORD::Kind::Key; }

  // Makes a key pending, as though it had been read: a popup may hand itself one.
  void SetKey(const KEY_RECORD& key);

 private:
  static void EFIAPI OnInputActionTick(EFI_EVENT event, void* self);

  UI_ACTION_RECORD action_;
  volatile uint32_t ticks_ = 0;
  Event timer_;
};

}  // namespace qx
