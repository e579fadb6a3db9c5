// Drivers add, replace and withdraw forms while setup runs, at any task priority. That is only
// noted; the lists change when the main loop asks for it.
#pragma once

#include "uefi/base.h"

namespace qx {

// The main loop's step, once a turn: brings each handle that changed to its newest state, tells the
// front end, and refreshes the controls whose event group was signalled.
void ApplyPackageChanges();

// Forgets the changes that have not been applied.
void DropPackageNotifications();

// For the builder.
EFI_STATUS WatchFormsPackages();
void StopWatchingFormsPackages();

}  // namespace qx
