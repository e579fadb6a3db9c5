// Controls that a driver has refreshed by signalling an event group. The signal is only noted,
// because it can interrupt anything; the main loop does the work.
#pragma once

#include "forms/model/setup_control.h"

namespace qx {

// Watches the group of the control's REFRESH_ID, if it has one. The record has to stay in place.
EFI_STATUS RegisterRefreshEventGroup(const SETUP_CONTROL& control);

// Of one formset, or of all.
void CloseRefreshEvents(EFI_HII_HANDLE handle = nullptr);

// Reloads each control whose group was signalled, and tells the driver of a callback control.
void RefreshSignalledControls();

}  // namespace qx
