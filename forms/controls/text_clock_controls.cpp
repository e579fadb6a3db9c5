#include "forms/controls/text_clock_controls.h"

#include "core/console/text_drawing.h"
#include "core/console/text_screen.h"
#include "core/variables/variable_cache.h"
#include "forms/ifr/ifr_fields.h"
#include "runtime/calendar.h"
#include "runtime/format.h"
#include "runtime/services.h"
#include "uefi/hii.h"

namespace qx {

UI_TEXT_FRAME gCurrentTextFrame;

namespace {

// Where the text mode's pages put a control's value, and its colours there.
constexpr size_t kValueColumn = 52;
constexpr uint8_t kValueAttribute = 0x1F;

constexpr uint16_t kFirstYear = 1998;
constexpr uint16_t kLastYear = 2097;
constexpr uint8_t kMonths = 12;
constexpr uint8_t kHours = 24;
constexpr uint8_t kMinutes = 60;

// Nothing is drawn while the text screen is not in use.
bool CanDraw(const UI_DATE_TIME_OBJECT& object) {
  return object.time && gDrawingBuffer;
}

EFI_STATUS DrawTime(UI_DATE_TIME_OBJECT& object) {
  if (!CanDraw(object)) return EFI_NOT_READY;
  const EFI_TIME& time = *object.time;
  DrawStringAt(kValueColumn, object.row,
               Format(u"[%02u:%02u:%02u]", time.Hour, time.Minute, time.Second), kValueAttribute);
  return EFI_SUCCESS;
}

EFI_STATUS DrawDate(UI_DATE_TIME_OBJECT& object) {
  if (!CanDraw(object)) return EFI_NOT_READY;
  const EFI_TIME& time = *object.time;
  DrawStringAt(kValueColumn, object.row,
               Format(u"[%02u/%02u/%04u]", time.Month, time.Day, time.Year), kValueAttribute);
  return EFI_SUCCESS;
}

// Within first..last, where one past an end is the other end.
template <typename T>
T Wrapped(int value, int first, int last) {
  if (value < first) return static_cast<T>(last);
  if (value > last) return static_cast<T>(first);
  return static_cast<T>(value);
}

EFI_STATUS StepTime(UI_DATE_TIME_OBJECT& object, int step) {
  if (!object.time) return EFI_INVALID_PARAMETER;
  EFI_TIME& time = *object.time;
  switch (static_cast<CLOCK_FIELD>(object.field)) {
    case CLOCK_FIELD::First: time.Hour = Wrapped<uint8_t>(time.Hour + step, 0, kHours - 1); break;
    case CLOCK_FIELD::Second:
      time.Minute = Wrapped<uint8_t>(time.Minute + step, 0, kMinutes - 1);
      break;
    case CLOCK_FIELD::Third:
      time.Second = Wrapped<uint8_t>(time.Second + step, 0, kMinutes - 1);
      break;
    default: return EFI_INVALID_PARAMETER;
  }
  return WriteDateTimeValue(object.control, time);
}

EFI_STATUS StepDate(UI_DATE_TIME_OBJECT& object, int step) {
  if (!object.time) return EFI_INVALID_PARAMETER;
  EFI_TIME& time = *object.time;
  switch (static_cast<CLOCK_FIELD>(object.field)) {
    case CLOCK_FIELD::First: time.Month = Wrapped<uint8_t>(time.Month + step, 1, kMonths); break;
    case CLOCK_FIELD::Second:
      time.Day = Wrapped<uint8_t>(time.Day + step, 1, DaysInMonth(time.Year, time.Month));
      break;
    case CLOCK_FIELD::Third:
      time.Year = Wrapped<uint16_t>(time.Year + step, kFirstYear, kLastYear);
      break;
    default: return EFI_INVALID_PARAMETER;
  }
  // The day stays within the month that it is now in.
  const auto days = static_cast<uint8_t>(DaysInMonth(time.Year, time.Month));
  if (time.Day > days) time.Day = days;
  return WriteDateTimeValue(object.control, time);
}

bool IsDate(const SETUP_CONTROL& control) {
  return control.type == CONTROL_TYPE::Date;
}

// The fields that the control holds, from `wanted` where they are in range and else from `kept`.
void MergeFields(const SETUP_CONTROL& control, EFI_TIME& kept, const EFI_TIME& wanted) {
  if (IsDate(control)) {
    if (wanted.Month >= 1 && wanted.Month <= kMonths) kept.Month = wanted.Month;
    if (wanted.Year >= kFirstYear && wanted.Year <= kLastYear) kept.Year = wanted.Year;
    if (wanted.Day >= 1 && wanted.Day <= DaysInMonth(kept.Year, kept.Month)) kept.Day = wanted.Day;
  } else {
    if (wanted.Hour < kHours) kept.Hour = wanted.Hour;
    if (wanted.Minute < kMinutes) kept.Minute = wanted.Minute;
    if (wanted.Second < kMinutes) kept.Second = wanted.Second;
  }
}

EFI_STATUS WriteToVariable(const SETUP_CONTROL& control, const EFI_TIME& wanted) {
  const size_t offset = IfrGetVarOffset(control);
  EFI_TIME kept{};
  gRT->GetTime(&kept, nullptr);
  if (IsDate(control)) {
    EFI_HII_DATE date{};
    GetVariableCacheRange(control.variableIndex, offset, WritableBytesOf(date));
    if (date.Month != 0)
      std::tie(kept.Year, kept.Month, kept.Day) = {date.Year, date.Month, date.Day};
    MergeFields(control, kept, wanted);
    date = {kept.Year, kept.Month, kept.Day};
    return SetVariableCacheRange(control.variableIndex, offset, BytesOf(date));
  }
  EFI_HII_TIME time{};
  GetVariableCacheRange(control.variableIndex, offset, WritableBytesOf(time));
  std::tie(kept.Hour, kept.Minute, kept.Second) = {time.Hour, time.Minute, time.Second};
  MergeFields(control, kept, wanted);
  time = {kept.Hour, kept.Minute, kept.Second};
  return SetVariableCacheRange(control.variableIndex, offset, BytesOf(time));
}

EFI_STATUS WriteToClock(const SETUP_CONTROL& control, const EFI_TIME& wanted) {
  EFI_TIME clock{};
  if (const EFI_STATUS read = gRT->GetTime(&clock, nullptr); EFI_ERROR(read)) return read;
  MergeFields(control, clock, wanted);
  return gRT->SetTime(&clock);
}

EFI_STATUS WriteToWakeup(const SETUP_CONTROL& control, const EFI_TIME& wanted) {
  BOOLEAN enabled = false;
  BOOLEAN pending = false;
  EFI_TIME wakeup{};
  if (EFI_ERROR(gRT->GetWakeupTime(&enabled, &pending, &wakeup))) gRT->GetTime(&wakeup, nullptr);
  MergeFields(control, wakeup, wanted);
  return gRT->SetWakeupTime(enabled, &wakeup);
}

}  // namespace

UI_DATE gDateClass{DrawDate, ControlUnsupported<UI_DATE_TIME_OBJECT>};
UI_TIME gTimeClass{DrawTime, ControlUnsupported<UI_DATE_TIME_OBJECT>};
UI_NUMERIC gNumericClass{ControlUnsupported<UI_NUMERIC_OBJECT>,
                         ControlUnsupported<UI_NUMERIC_OBJECT>};

bool IsPageEditActive(const UI_TEXT_FRAME& frame) {
  return frame.editOpen;
}

EFI_STATUS WriteDateTimeValue(const SETUP_CONTROL& control, const EFI_TIME& time) {
  if (!control.ifr) return EFI_INVALID_PARAMETER;
  switch (IfrGetClockStorage(control.ifr)) {
    case EFI_QF_STORAGE_NORMAL: return WriteToVariable(control, time);
    case EFI_QF_STORAGE_WAKEUP: return WriteToWakeup(control, time);
    default: return WriteToClock(control, time);
  }
}

EFI_STATUS IncrementTimeField(UI_DATE_TIME_OBJECT& object) {
  return StepTime(object, 1);
}
EFI_STATUS DecrementTimeField(UI_DATE_TIME_OBJECT& object) {
  return StepTime(object, -1);
}
EFI_STATUS IncrementDateField(UI_DATE_TIME_OBJECT& object) {
  return StepDate(object, 1);
}
EFI_STATUS DecrementDateField(UI_DATE_TIME_OBJECT& object) {
  return StepDate(object, -1);
}

}  // namespace qx
