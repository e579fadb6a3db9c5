// Controls that a driver has refreshed by signalling an event group. The signal is only noted,
// because it can interrupt anything, a driver's own exchange of a value included; the main loop's
// next turn does the work.
#pragma once

#include "forms/model/setup_control.h"

namespace qx {

// Watches the group of the control's REFRESH_ID, if it has one. The record has to stay in place.
EFI_STATUS RegisterRefreshEventGroup(const SETUP_CONTROL& control);

// Of one formset, or of all.
void CloseRefreshEvents(EFI_HII_HANDLE handle = nullptr);

// Set by a signal and cleared by RefreshSignalledControls, so that the main loop knows when to
// call it.
inline bool gControlRefreshPending = false;

// Reloads each control whose group was signalled, and tells the driver of a callback control. A
// call from inside it returns at once; a group signalled meanwhile waits for the next turn.
void RefreshSignalledControls();

}  // namespace qx
