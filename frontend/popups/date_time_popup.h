// The "System Date & Time setting" popup, which the clock widget opens: six fields that follow the
// real-time clock once a second until the user starts editing one, "Save", which sets the clock
// to all six at once, and "Cancel", which leaves it as it is. Each opening starts again from the
// clock.
//
// The fields' edit boxes refuse what lies outside their ranges (the year 1970-2999, the day up to
// the length of the shown month, the hour 0-23, ...); a committed value is then fitted to the
// time record by StoreDateTimeField, which keeps every date that it leaves a real one.
#pragma once

#include "frontend/layout_table.h"

namespace qx {

// The values that the popup shows and edits.
extern EFI_TIME gDateTimeRecord;
// Set: the popup follows the clock at each page tick. Cleared once a field is being edited.
extern bool gDateTimeLive;
// The popup's nodes, built anew at each opening; empty before the first.
extern UiNodeBlock gDateTimePopup;

// The clock widget's callback: reads the clock, builds the popup and shows it without focus.
void OpenDateTimePopup(UI_NODE_BINDING& binding);

// The popup's tree from its layout table. Registers the roles of its fields the first time.
UiNodeBlock BuildDateTimePopup();

// The root's page tick: while live, the clock is read again and shown.
void DateTimeRefreshTick(UI_NODE_BINDING& binding);

// A field's report: with a value, its editing begins and the popup stops following the clock;
// without one, its value was committed and the popup shows the record again.
void DateTimeFieldCallback(UI_NODE_BINDING& binding, WidgetValue& value);

// Fits a committed field into the record: the year within 1998-2097, a month above 12 to 12 and 0
// to 1, a day to the month's length and 0 to 1, an hour above 23 to 0, a minute or second of 60
// or more to 0. After a year or a month the day is lowered to the month's length, so that no day
// beyond it reaches SetTime.
void StoreDateTimeField(EFI_TIME& time, UI_ROLE role, uint64_t value);

// "Save": sets the clock to the record, and shows the current page again.
void DateTimeSaveButton(UI_NODE_BINDING& binding);
// "Cancel": shows the current page again, and the clock stays as it was.
void DateTimeCancelButton(UI_NODE_BINDING& binding);

}  // namespace qx
