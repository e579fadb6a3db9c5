// What the "Save & reset" and "Last modified" popups list and do. A confirmed "Save & reset"
// replaces "BiosEventLog" (event_log_format.h) with the changes that it saved.
#pragma once

#include <string>
#include <vector>

#include "frontend/change_log/event_log_format.h"

namespace qx {

// The items of the "Save & reset" list: the change lines of a new build, or the no-change line.
// Builds the pending log as it goes.
std::vector<std::u16string> PendingChangeItems();

// Whether a change is not yet stored: "Save & reset" would list other lines than it did at the
// last "Save Changes" (none before one). Leaves the pending log as it was.
bool ChangesArePending();

// After "Save Changes" has stored the settings: what is listed now counts as stored.
void NoteChangesSaved();
// When a new copy of the starting values is kept.
void ForgetSavedChanges();

// The items of the "Last modified" list: the stored log's strings, or the no-change line.
std::vector<std::u16string> BiosEventLogItems();

// "Ok" of "Save & reset": stores the pages' own choices and every setting, then the pending log,
// and leaves setup for a reset. A refused save writes no log, asks for no reset and shows the
// previous page again with the changes still pending. Returns the save's status.
EFI_STATUS SaveStateOnExit();

// "Cancel": the previous page again, with its focus.
int32_t CancelSaveAndReset();

}  // namespace qx
