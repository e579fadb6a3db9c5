// Drivers add, replace and withdraw forms while setup runs, at any task priority. That is only
// queued; the lists change when the main loop asks for it, or when a driver's callback returns.
#pragma once

#include <cstdint>

#include "forms/builder/handle_entry.h"
#include "uefi/base.h"

namespace qx {

// The HII database's notify types for forms packages.
enum class PackageNotifyType : uint8_t { New = 1, Remove = 2, Add = 8 };

// Set by every queued notification; cleared once the main loop's step has emptied the queue.
inline bool gPackageNotifyPending = false;

// A formset was removed and its pages wait, empty, for a new parse to take their places.
inline bool gFormSetRemovedPending = false;
inline EFI_HII_HANDLE gRemovedFormSetHandle = nullptr;

// The main loop's step, once a turn: coalesces the queue, brings each handle that changed to its
// newest state, tells the front end, and refreshes the controls whose event group was signalled.
// It waits while a driver is being called.
void ApplyPackageChanges();

// Leaves, for each handle, one entry that brings it to the state of its newest notification:
// gone (Remove), parsed anew from its newest package (New for a list that came or came back,
// Add for a known one whose forms changed), or nothing when the builder never saw a list that
// came and went. EFI_ABORTED when the queue is empty.
EFI_STATUS CoalescePackageNotifications();

// Forgets the changes that have not been applied.
void DropPackageNotifications();

// Parses a list that the builder does not know into the live lists, with the package given or
// else its own, and counts it in "DynamicPageCount" when it made pages.
EFI_STATUS AddDynamicFormSet(EFI_HII_HANDLE handle, SharedIfr package = {});

// Takes the pages of the handle out of the walks, leaves them for a new parse to reuse, and marks
// the removal pending. The rows that the front end holds keep their copy of the package.
EFI_STATUS RemoveDynamicFormSet(EFI_HII_HANDLE handle);

// Parses the entry's package again into the live lists and has the front end refresh its rows.
EFI_STATUS ReparseFormSet(HII_HANDLE_ENTRY& entry);

// Ends a pending removal: the front end hears of it, and removed pages that no new form took over
// are left hidden and unreachable. Runs after every driver callback. EFI_UNSUPPORTED while nothing
// is built.
EFI_STATUS FinishDriverCallbackChanges();

// For the builder.
EFI_STATUS WatchFormsPackages();
void StopWatchingFormsPackages();

}  // namespace qx
