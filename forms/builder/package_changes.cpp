#include "forms/builder/package_changes.h"

#include <algorithm>

#include "core/variables/variable_cache.h"
#include "forms/builder/builder.h"
#include "forms/builder/handle_entry.h"
#include "forms/builder/ref_targets.h"
#include "forms/controls/driver_call.h"
#include "forms/controls/refresh_events.h"
#include "forms/front_end.h"
#include "forms/model/setup_blob.h"
#include "forms/model/setup_data.h"
#include "runtime/event.h"
#include "runtime/services.h"
#include "uefi/hii_database.h"

namespace qx {
namespace {

// All that happened to one handle since the last step. The package is exported only when the change
// is applied: the database is in the middle of its work when it notifies.
struct PACKAGE_NOTIFY_ENTRY {
  EFI_HII_HANDLE handle = nullptr;
  bool isNewList = false;
  bool gone = false;
};

// Touched only at TPL_NOTIFY.
std::vector<PACKAGE_NOTIFY_ENTRY> gPackageNotifyQueue;

// Empty while nothing is built.
std::vector<EFI_HANDLE> gNotifyHandles;

EFI_STATUS EFIAPI OnFormsPackageNotify(uint8_t, const EFI_GUID*, const EFI_HII_PACKAGE_HEADER*,
                                       EFI_HII_HANDLE handle, size_t type) {
  const ScopedRaisedTpl lock(TPL_NOTIFY);
  const auto queued = std::ranges::find(gPackageNotifyQueue, handle, &PACKAGE_NOTIFY_ENTRY::handle);
  PACKAGE_NOTIFY_ENTRY& change =
      queued != gPackageNotifyQueue.end() ? *queued : gPackageNotifyQueue.emplace_back();
  change.handle = handle;
  change.isNewList |= type == EFI_HII_DATABASE_NOTIFY_NEW_PACK;
  change.gone = type == EFI_HII_DATABASE_NOTIFY_REMOVE_PACK;
  return EFI_SUCCESS;
}

// One at a time, because applying a change calls drivers, which may withdraw what is still queued.
std::optional<PACKAGE_NOTIFY_ENTRY> TakeOldestChange() {
  const ScopedRaisedTpl lock(TPL_NOTIFY);
  if (gPackageNotifyQueue.empty()) return std::nullopt;
  const PACKAGE_NOTIFY_ENTRY oldest = gPackageNotifyQueue.front();
  gPackageNotifyQueue.erase(gPackageNotifyQueue.begin());
  return oldest;
}

size_t CountChanges() {
  const ScopedRaisedTpl lock(TPL_NOTIFY);
  return gPackageNotifyQueue.size();
}

void RemovePages(EFI_HII_HANDLE handle) {
  CloseRefreshEvents(handle);
  for (SETUP_PAGE& page : SetupPages()) {
    if (page.handle != handle) continue;
    if (gFormsFrontEnd) gFormsFrontEnd->OnPageRemoved(page);
    for (SETUP_CONTROL* control : page.controls) ReleaseControlRecord(*control);
    page.handle = nullptr;
    page.removed = true;
  }
  NotePagesChanged();
}

// The removed pages that no new form took over stay in the list, empty, and nothing leads to them.
void RetireRemovedPages() {
  const auto isRemoved = [](PageKey key) {
    const SETUP_PAGE* page = GetPageById(key);
    return page && page->removed;
  };
  for (SETUP_PAGE& page : SetupPages()) {
    if (page.removed) continue;
    if (isRemoved(page.parentKey)) {
      page.parentKey = page.unplaced ? gDynamicFormSetParentKey : kRootPageKey;
    }
    for (SETUP_CONTROL* control : page.controls) {
      if (isRemoved(control->targetPageKey)) control->targetPageKey = kNoPageKey;
    }
  }
  for (SETUP_PAGE& page : SetupPages()) {
    if (page.removed) page = {.formId = page.formId, .key = page.key, .hidden = true};
  }
}

// Nobody serves the varstores of a package list that is gone, and its handle may be given to
// another, which must not inherit their values. The variables keep their places, empty.
void RetireVariables(EFI_HII_HANDLE handle) {
  auto& variables = SetupVariables();
  for (VariableIndex index = GetSetupBlob().variables.size(); index < variables.size(); ++index) {
    if (variables[index].handle != handle || IsNvramBackedVariable(index, variables[index]))
      continue;
    variables[index] = {.notWrittenBack = true, .cacheOnly = true};
    if (index < gVariableCache.size()) gVariableCache[index].clear();
  }
}

void Apply(const PACKAGE_NOTIFY_ENTRY& change) {
  auto entry = std::ranges::find(gHiiHandleEntries, change.handle, &HII_HANDLE_ENTRY::handle);
  const bool known = entry != gHiiHandleEntries.end();
  // An update of forms that SendForm was not asked to show does not bring them in.
  if (!known && gSendFormRequest && !change.isNewList) return;
  const SharedIfr package = change.gone ? SharedIfr() : ExportFormsPackage(change.handle);
  if (!known && !package) return;

  const size_t oldVariableCount = SetupVariables().size();
  if (known) {
    RemovePages(change.handle);
    if (change.isNewList || !package) {
      RetireVariables(change.handle);
      entry->scratchSlots.clear();
    }
  } else {
    entry = gHiiHandleEntries.insert(entry, {.handle = change.handle});
  }
  if (package) {
    entry->package = package;
    ParseHandleEntry(*entry);
  } else {
    gHiiHandleEntries.erase(entry);
  }
  RetireRemovedPages();
  ResolveRefTargets();
  PublishDynamicPageCount();

  if (!gFormsFrontEnd) return;
  if (package) gFormsFrontEnd->RefreshPageControls();
  gFormsFrontEnd->RefreshGuiAfterFormsParse(change.handle, oldVariableCount);
}

}  // namespace

void ApplyPackageChanges() {
  // A driver's popup turns the main loop too, under a caller that still walks the lists.
  static bool applying = false;
  if (applying || gInConfigCall || gInDriverCallback || gNotifyHandles.empty()) return;
  const ScopedValue guard(applying, true);

  // What drivers change meanwhile waits for the next turn, so that they cannot keep us here.
  for (size_t left = CountChanges(); left > 0; --left) {
    if (const auto change = TakeOldestChange()) Apply(*change);
  }
  RefreshSignalledControls();
}

void DropPackageNotifications() {
  const ScopedRaisedTpl lock(TPL_NOTIFY);
  gPackageNotifyQueue.clear();
}

EFI_STATUS WatchFormsPackages() {
  const auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  if (!database) return EFI_NOT_FOUND;
  for (const size_t type : {EFI_HII_DATABASE_NOTIFY_NEW_PACK, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK,
                            EFI_HII_DATABASE_NOTIFY_ADD_PACK}) {
    EFI_HANDLE registration = nullptr;
    const EFI_STATUS status = database->RegisterPackageNotify(
        database, EFI_HII_PACKAGE_FORMS, nullptr, OnFormsPackageNotify, type, &registration);
    if (EFI_ERROR(status)) return status;
    gNotifyHandles.push_back(registration);
  }
  return EFI_SUCCESS;
}

void StopWatchingFormsPackages() {
  if (const auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>()) {
    for (const EFI_HANDLE registration : gNotifyHandles) {
      database->UnregisterPackageNotify(database, registration);
    }
  }
  gNotifyHandles.clear();
  DropPackageNotifications();
}

}  // namespace qx
