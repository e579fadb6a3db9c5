// The engine's text-mode date, time and numeric controls: their objects and the tables of their
// class functions. A front end may put functions of its own into the tables (the graphical setup
// does, when it starts); whoever drives an object calls through its class table.
#pragma once

#include "forms/model/setup_control.h"
#include "runtime/key_action.h"
#include "uefi/base.h"

namespace qx {

// What a control is handed: a key, a tick of the page's timer or a pointer gesture.
struct UI_CONTROL_ACTION {
  enum class Kind : uint16_t { Key = 1, Tick = 2, Pointer = 3 };
  Kind kind = Kind::Tick;
  KEY_RECORD key{};
  POINTER_ACTION_RECORD pointer{};
};

// The field that a date or time object edits.
enum class CLOCK_FIELD : uint8_t { First = 0, Second = 1, Third = 2 };
inline constexpr uint8_t kClockFieldCount = 3;
inline constexpr uint16_t kWholeSelection = 0xFFFF;

// A date (fields month, day, year) or a time (hour, minute, second).
struct UI_DATE_TIME_OBJECT {
  SETUP_CONTROL control;
  uint16_t row = 0;  // On the text screen.
  bool selected = false;
  bool editing = false;
  uint8_t field = 0;
  uint16_t selectionStart = 0;
  uint16_t selectionEnd = kWholeSelection;
  uint8_t refreshCountdown = 0;
  EFI_TIME* time = nullptr;
};

struct UI_NUMERIC_OBJECT {
  SETUP_CONTROL control;
  uint16_t row = 0;
  bool selected = false;
  bool editing = false;
  uint8_t refreshCountdown = 0;
};

template <typename Object>
struct UI_CONTROL_CLASS {
  EFI_STATUS (*draw)(Object& object);
  // EFI_UNSUPPORTED: not handled, and the caller goes on with the action.
  EFI_STATUS (*handleAction)(Object& object, const UI_CONTROL_ACTION& action);
};

using UI_DATE = UI_CONTROL_CLASS<UI_DATE_TIME_OBJECT>;
using UI_TIME = UI_CONTROL_CLASS<UI_DATE_TIME_OBJECT>;
using UI_NUMERIC = UI_CONTROL_CLASS<UI_NUMERIC_OBJECT>;

extern UI_DATE gDateClass;
extern UI_TIME gTimeClass;
extern UI_NUMERIC gNumericClass;

// The class entry that does nothing.
template <typename Object>
EFI_STATUS ControlUnsupported(Object& /*object*/) {
  return EFI_UNSUPPORTED;
}
template <typename Object>
EFI_STATUS ControlUnsupported(Object& /*object*/, const UI_CONTROL_ACTION& /*action*/) {
  return EFI_UNSUPPORTED;
}

// The page whose controls the text mode shows; an open popup or edit box over it holds its ticks.
struct UI_TEXT_FRAME {
  bool editOpen = false;
};
extern UI_TEXT_FRAME gCurrentTextFrame;
bool IsPageEditActive(const UI_TEXT_FRAME& frame);

// Stores the object's time where the control's storage bits say: its variable, the real-time clock
// or the wake-up time. A field out of range keeps the value stored there.
EFI_STATUS WriteDateTimeValue(const SETUP_CONTROL& control, const EFI_TIME& time);

// Step the selected field, wrapping at its ends (a day within its month), and store the value.
EFI_STATUS IncrementTimeField(UI_DATE_TIME_OBJECT& object);
EFI_STATUS DecrementTimeField(UI_DATE_TIME_OBJECT& object);
EFI_STATUS IncrementDateField(UI_DATE_TIME_OBJECT& object);
EFI_STATUS DecrementDateField(UI_DATE_TIME_OBJECT& object);

}  // namespace qx
