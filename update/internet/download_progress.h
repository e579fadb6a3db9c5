// The progress dialog of a download: the POST services' dialog opened with a title and a text,
// and a timer at TPL_CALLBACK that gives it the download helper's percentage ten times a second.
// While setup runs that dialog is the front end's progress popup.
#pragma once

#include <string>

#include "uefi/base.h"

namespace qx {

// How often the timer updates the dialog, in units of 100 ns.
inline constexpr uint64_t kDownloadProgressPeriod = 1000000;

// EFI_INVALID_PARAMETER when already open, or the failure to find the POST services.
EFI_STATUS OpenDownloadProgress(const std::u16string& title, const std::u16string& text);
// EFI_INVALID_PARAMETER when not open.
EFI_STATUS CloseDownloadProgress();

// The percentage that the download helper's counters give; 0 while the total is not known.
size_t DownloadPercentage(uint64_t total, uint64_t received);

}  // namespace qx
