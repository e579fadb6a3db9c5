// What the graphical setup puts into the engine's text-mode date, time and numeric classes while
// its pages are in use: the objects keep their values current on ticks and take key edits the
// front end's way. InstallDateTimeHandlers, a member of HOOK_SETUP_START, puts them in place for
// the rest of the driver's life.
#pragma once

#include <string>

#include "forms/controls/text_clock_controls.h"

namespace qx {

void InstallDateTimeHandlers();

EFI_STATUS TimeControlHandleAction(UI_DATE_TIME_OBJECT& object, const UI_CONTROL_ACTION& action);
EFI_STATUS DateControlHandleAction(UI_DATE_TIME_OBJECT& object, const UI_CONTROL_ACTION& action);
EFI_STATUS NumericControlHandleAction(UI_NUMERIC_OBJECT& object, const UI_CONTROL_ACTION& action);

EFI_STATUS EditTimeControl(UI_DATE_TIME_OBJECT& object, const UI_CONTROL_ACTION& action);
EFI_STATUS EditDateControl(UI_DATE_TIME_OBJECT& object, const UI_CONTROL_ACTION& action);

// Writes the typed time field into the object's time and through the control; only while a field
// is being typed.
void CommitDateTimeField(UI_DATE_TIME_OBJECT& object);

// What has been typed into the field being edited: at most 6 characters of a time, 5 of a date.
// The date's digits are only collected; nothing writes them.
inline constexpr size_t kTimeBufferLength = 6;
inline constexpr size_t kDateBufferLength = 5;
extern std::u16string gTimeTyping;
extern std::u16string gDateTyping;

}  // namespace qx
