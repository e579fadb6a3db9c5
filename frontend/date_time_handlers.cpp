#include "frontend/date_time_handlers.h"

#include "core/hooks/hook_table.h"
#include "forms/controls/callbacks.h"
#include "forms/controls/values.h"
#include "forms/ifr/ifr_fields.h"
#include "frontend/binding_value.h"
#include "runtime/format.h"

namespace qx {

std::u16string gTimeTyping;
std::u16string gDateTyping;

namespace {

using Kind = UI_CONTROL_ACTION::Kind;

constexpr size_t kTypedDayDigits = 2;
constexpr size_t kTypedYearDigits = 4;
constexpr uint8_t kYearField = 2;
constexpr int kDecimal = 10;

// A tick reloads a control that has a refresh interval, once a countdown of that many ticks has
// run out, unless the object is being edited or an edit is open over the page.
template <typename Object>
EFI_STATUS OnTick(Object& object) {
  const uint8_t interval = object.control.refreshTicks;
  if (object.editing || interval == 0 || IsPageEditActive(gCurrentTextFrame)) {
    return EFI_UNSUPPORTED;
  }
  // A countdown that was never loaded has run out too.
  if (object.refreshCountdown > 1) {
    --object.refreshCountdown;
    return EFI_UNSUPPORTED;
  }
  object.refreshCountdown = interval;
  return ReloadControlValue(object.control);
}

// A key through the board's mapping; a pointer only as a click on the control's own row.
KEY_ACTION ActionOf(const UI_DATE_TIME_OBJECT& object, const UI_CONTROL_ACTION& action) {
  if (action.kind == Kind::Key) return MapKeyToAction(action.key);
  const bool onRow = action.pointer.row == object.row;
  return onRow && MapPointerToAction(action.pointer) == KEY_ACTION::Enter ? KEY_ACTION::Enter
                                                                          : KEY_ACTION::None;
}

uint16_t TimeFieldValue(const EFI_TIME& time, uint8_t field) {
  switch (static_cast<CLOCK_FIELD>(field)) {
    case CLOCK_FIELD::First: return time.Hour;
    case CLOCK_FIELD::Second: return time.Minute;
    default: return time.Second;
  }
}

uint16_t DateFieldValue(const EFI_TIME& time, uint8_t field) {
  switch (static_cast<CLOCK_FIELD>(field)) {
    case CLOCK_FIELD::First: return time.Month;
    case CLOCK_FIELD::Second: return time.Day;
    default: return time.Year;
  }
}

void NextField(UI_DATE_TIME_OBJECT& object) {
  object.field = static_cast<uint8_t>((object.field + 1) % kClockFieldCount);
}

void PreviousField(UI_DATE_TIME_OBJECT& object) {
  object.field = static_cast<uint8_t>((object.field + kClockFieldCount - 1) % kClockFieldCount);
}

void ResetSelection(UI_DATE_TIME_OBJECT& object) {
  object.selectionStart = 0;
  object.selectionEnd = kWholeSelection;
}

void CommitIfEditing(UI_DATE_TIME_OBJECT& object) {
  if (object.editing) CommitDateTimeField(object);
}

// The typed digit goes last; the one before moves up.
void TypeTimeDigit(char16_t digit) {
  if (gTimeTyping.size() > 1) {
    gTimeTyping[0] = gTimeTyping[1];
    gTimeTyping.resize(1);
  }
  gTimeTyping.push_back(digit);
}

// After + or - the typed text is the field's new value, so that a later commit keeps it.
void PrintTimeField(const UI_DATE_TIME_OBJECT& object) {
  gTimeTyping = Format(u"%d", TimeFieldValue(*object.time, object.field));
}

EFI_STATUS TimeByAction(UI_DATE_TIME_OBJECT& object, KEY_ACTION action, char16_t character) {
  switch (action) {
    case KEY_ACTION::Enter:
      CommitDateTimeField(object);
      ResetSelection(object);
      [[fallthrough]];
    case KEY_ACTION::Tab:
      CommitIfEditing(object);
      NextField(object);
      return EFI_SUCCESS;
    case KEY_ACTION::ShiftTab:
      CommitIfEditing(object);
      PreviousField(object);
      return EFI_SUCCESS;
    case KEY_ACTION::Plus:
    case KEY_ACTION::Minus:
      CommitIfEditing(object);
      if (action == KEY_ACTION::Plus) {
        IncrementTimeField(object);
      } else {
        DecrementTimeField(object);
      }
      object.editing = true;
      PrintTimeField(object);
      return EFI_SUCCESS;
    case KEY_ACTION::Escape:
      if (!object.editing) return EFI_UNSUPPORTED;
      object.editing = false;
      return EFI_SUCCESS;
    case KEY_ACTION::Digit:
      if (!object.editing) {
        object.editing = true;
        PrintTimeField(object);
      }
      TypeTimeDigit(character);
      return gTimeClass.draw(object);
    default: CommitIfEditing(object); return EFI_UNSUPPORTED;
  }
}

void TypeDateDigit(const UI_DATE_TIME_OBJECT& object, char16_t digit) {
  const size_t kept = object.field == kYearField ? kTypedYearDigits : kTypedDayDigits;
  gDateTyping.push_back(digit);
  if (gDateTyping.size() > kept) gDateTyping.erase(0, gDateTyping.size() - kept);
}

void PrintDateField(const UI_DATE_TIME_OBJECT& object) {
  const uint16_t value = DateFieldValue(*object.time, object.field);
  gDateTyping = object.field == kYearField ? Format(u"%04d", value) : Format(u"%d", value);
  gDateTyping.resize(std::min(gDateTyping.size(), kDateBufferLength));
}

EFI_STATUS DateByAction(UI_DATE_TIME_OBJECT& object, KEY_ACTION action, char16_t character) {
  switch (action) {
    case KEY_ACTION::Enter:
    case KEY_ACTION::Tab: NextField(object); return EFI_SUCCESS;
    case KEY_ACTION::ShiftTab: PreviousField(object); return EFI_SUCCESS;
    case KEY_ACTION::Plus: IncrementDateField(object); break;
    case KEY_ACTION::Minus: DecrementDateField(object); break;
    case KEY_ACTION::Escape:
      if (!object.editing) return EFI_UNSUPPORTED;
      object.editing = false;
      return EFI_SUCCESS;
    case KEY_ACTION::Digit:
      if (!object.editing) {
        object.editing = true;
        PrintDateField(object);
      }
      TypeDateDigit(object, character);
      return gDateClass.draw(object);
    default: object.editing = false; return EFI_UNSUPPORTED;
  }
  object.editing = true;
  PrintDateField(object);
  return EFI_SUCCESS;
}

// The decimal digits from the start; what follows them is not read.
uint8_t ParseTyped(std::u16string_view text) {
  unsigned value = 0;
  for (const char16_t each : text) {
    if (each < u'0' || each > u'9') break;
    value = value * kDecimal + (each - u'0');
  }
  return static_cast<uint8_t>(value);
}

using ByAction = EFI_STATUS (*)(UI_DATE_TIME_OBJECT&, KEY_ACTION, char16_t);

EFI_STATUS Edit(UI_DATE_TIME_OBJECT& object, const UI_CONTROL_ACTION& action, ByAction byAction) {
  if (object.control.readOnly || !object.time || !object.control.ifr) return EFI_UNSUPPORTED;
  *object.time = ReadDateTimeValue(object.control);
  const EFI_STATUS status = byAction(object, ActionOf(object, action), action.key.character);
  if (object.field < kClockFieldCount) ResetSelection(object);
  return status;
}

template <typename Object>
EFI_STATUS HandleClockAction(Object& object, const UI_CONTROL_ACTION& action,
                             EFI_STATUS (*edit)(Object&, const UI_CONTROL_ACTION&)) {
  if (action.kind == Kind::Tick) return OnTick(object);
  if (!object.selected) return EFI_UNSUPPORTED;
  return edit(object, action);
}

}  // namespace

void InstallDateTimeHandlers() {
  gDateClass.draw = ControlUnsupported<UI_DATE_TIME_OBJECT>;
  gDateClass.handleAction = DateControlHandleAction;
  gTimeClass.handleAction = TimeControlHandleAction;
  gNumericClass.draw = ControlUnsupported<UI_NUMERIC_OBJECT>;
  gNumericClass.handleAction = NumericControlHandleAction;
}

EFI_STATUS TimeControlHandleAction(UI_DATE_TIME_OBJECT& object, const UI_CONTROL_ACTION& action) {
  return HandleClockAction(object, action, EditTimeControl);
}

EFI_STATUS DateControlHandleAction(UI_DATE_TIME_OBJECT& object, const UI_CONTROL_ACTION& action) {
  return HandleClockAction(object, action, EditDateControl);
}

EFI_STATUS NumericControlHandleAction(UI_NUMERIC_OBJECT& object, const UI_CONTROL_ACTION& action) {
  return action.kind == Kind::Tick ? OnTick(object) : EFI_UNSUPPORTED;
}

EFI_STATUS EditTimeControl(UI_DATE_TIME_OBJECT& object, const UI_CONTROL_ACTION& action) {
  return Edit(object, action, TimeByAction);
}

EFI_STATUS EditDateControl(UI_DATE_TIME_OBJECT& object, const UI_CONTROL_ACTION& action) {
  return Edit(object, action, DateByAction);
}

void CommitDateTimeField(UI_DATE_TIME_OBJECT& object) {
  if (!object.editing || !object.time) return;
  const uint8_t typed = ParseTyped(gTimeTyping);
  switch (static_cast<CLOCK_FIELD>(object.field)) {
    case CLOCK_FIELD::First: object.time->Hour = typed; break;
    case CLOCK_FIELD::Second: object.time->Minute = typed; break;
    default: object.time->Second = typed; break;
  }
  const SETUP_CONTROL& control = object.control;
  KeepControlOldValue(&control);
  WriteDateTimeValue(control, *object.time);
  if (control.callback && IfrGetClockStorage(control.ifr) == EFI_QF_STORAGE_NORMAL) {
    InvokeControlCallback(control, CallbackSelector::Change);
  }
  object.editing = false;
}

}  // namespace qx
