// The progress dialog of a download: the POST services' dialog opened with a title and a text,
// and a timer at TPL_CALLBACK that gives it the download helper's percentage ten times a second.
// While setup runs that dialog is the front end's progress popup.
#pragma once

#include <string>

#include "uefi/base.h"

namespace qx {

// How often the timer updates the dialog, in units of 100 ns.
inline constexpr uint64_t kDownloadProgressPeriod = 1000000;

// Opens the dialog with the title and the text, or closes it. EFI_INVALID_PARAMETER when it is
// already open or already closed; on opening, the failure to find the POST services.
EFI_STATUS ShowDownloadProgress(bool open, const std::u16string& title, const std::u16string& text);

// The percentage that the download helper's counters give; 0 while the total is not known.
size_t DownloadPercentage(uint64_t total, uint64_t received);

}  // namespace qx
