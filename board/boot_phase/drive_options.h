// Keeps one boot option for each plugged-in volume that has a default loader.
#pragma once

namespace qx {

// New options go to the end of BootOrder, and the board's own options for drives that are gone are
// removed. The order, the user's changes and other software's options stay as they are; when the
// drives are the same as last time, nothing is written.
void UpdateDriveOptions();

}  // namespace qx
