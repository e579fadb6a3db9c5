// "BiosEventLog": the changes of the last confirmed "Save & reset", and what the "Save & reset" and
// "Last modified" popups list and do.
//
// The variable holds UTF-16 strings, each with its terminator, and nothing else: a time-stamp line
// "[YYYY/MM/DD hh:mm:ss]" and one line per changed setting. Each save replaces it whole. The
// operating system can write it too, so it is read as untrusted bytes.
#pragma once

#include <string>
#include <vector>

#include "runtime/bytes.h"
#include "runtime/variable.h"

namespace qx {

inline constexpr VariableId kBiosEventLogVariable{u"BiosEventLog",
                                                  "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid};

// The strings of a log, as far as it is sound: an odd last byte is dropped, and a last string
// without a terminator ends with the data.
std::vector<std::u16string> ParseBiosEventLog(ByteView log);

// The items of the "Save & reset" list: the change lines of a new build, or the no-change line.
// Builds the pending log as it goes.
std::vector<std::u16string> PendingChangeItems();

// The items of the "Last modified" list: the stored log's strings, or the no-change line.
std::vector<std::u16string> BiosEventLogItems();

// "Ok" of "Save & reset": stores the pages' own choices and every setting, then the pending log,
// and leaves setup for a reset. A refused save writes no log, asks for no reset and shows the
// previous page again with the changes still pending. Returns the save's status.
EFI_STATUS SaveStateOnExit();

// "Cancel": the previous page again, with its focus.
int32_t CancelSaveAndReset();

}  // namespace qx
