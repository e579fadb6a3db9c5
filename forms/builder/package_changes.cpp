#include "forms/builder/package_changes.h"

#include <algorithm>

#include "core/variables/variable_cache.h"
#include "forms/builder/builder.h"
#include "forms/builder/package_parser.h"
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

// The package is exported only when the change is applied: the database is in the middle of its
// work when it notifies, and by then the newest package is the one that counts.
struct PACKAGE_NOTIFY_ENTRY {
  EFI_HII_HANDLE handle = nullptr;
  PackageNotifyType type = PackageNotifyType::New;
};

// Oldest first. Touched only at TPL_NOTIFY, because notifications come at the caller's priority.
std::vector<PACKAGE_NOTIFY_ENTRY> gPackageNotifyQueue;

// Empty while nothing is built.
std::vector<EFI_HANDLE> gNotifyHandles;

EFI_STATUS EFIAPI OnFormsPackageNotify(uint8_t, const EFI_GUID*, const EFI_HII_PACKAGE_HEADER*,
                                       EFI_HII_HANDLE handle, size_t type) {
  const ScopedRaisedTpl lock(TPL_NOTIFY);
  gPackageNotifyQueue.push_back({handle, static_cast<PackageNotifyType>(type)});
  gPackageNotifyPending = true;
  return EFI_SUCCESS;
}

bool IsKnown(EFI_HII_HANDLE handle) {
  return std::ranges::count(gHiiHandleEntries, handle, &HII_HANDLE_ENTRY::handle) != 0;
}

// What one handle's notifications, oldest first, come to.
std::optional<PACKAGE_NOTIFY_ENTRY> CoalesceHandle(std::span<const PACKAGE_NOTIFY_ENTRY> entries,
                                                   EFI_HII_HANDLE handle) {
  PackageNotifyType newest = PackageNotifyType::New;
  bool cameAnew = false;
  for (const PACKAGE_NOTIFY_ENTRY& entry : entries) {
    if (entry.handle != handle) continue;
    newest = entry.type;
    cameAnew |= entry.type == PackageNotifyType::New;
  }
  if (newest != PackageNotifyType::Remove) {
    // A known handle that was given out again belongs to another list, which inherits nothing.
    return PACKAGE_NOTIFY_ENTRY{handle, cameAnew ? PackageNotifyType::New : PackageNotifyType::Add};
  }
  if (!IsKnown(handle)) return std::nullopt;
  return PACKAGE_NOTIFY_ENTRY{handle, PackageNotifyType::Remove};
}

// One at a time, because applying a change calls drivers, which may queue more.
std::optional<PACKAGE_NOTIFY_ENTRY> UnlinkPackageNotification() {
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
  if (const auto entry = std::ranges::find(gHiiHandleEntries, handle, &HII_HANDLE_ENTRY::handle);
      entry != gHiiHandleEntries.end()) {
    entry->scratchSlots.clear();
  }
}

// A known handle's forms changed: its pages are parsed again, reusing their places.
void ReplaceFormSet(const PACKAGE_NOTIFY_ENTRY& change, SharedIfr package) {
  const size_t oldVariableCount = SetupVariables().size();
  RemoveDynamicFormSet(change.handle);
  if (change.type == PackageNotifyType::New) RetireVariables(change.handle);
  const auto entry = std::ranges::find(gHiiHandleEntries, change.handle, &HII_HANDLE_ENTRY::handle);
  entry->package = std::move(package);
  ReparseFormSet(*entry);
  gFormSetRemovedPending = false;
  RetireRemovedPages();
  ResolveRefTargets();
  PublishDynamicPageCount();
  if (gFormsFrontEnd) gFormsFrontEnd->RefreshGuiAfterFormsParse(change.handle, oldVariableCount);
  FinishDriverCallbackChanges();
}

void Apply(const PACKAGE_NOTIFY_ENTRY& change) {
  const bool known = IsKnown(change.handle);
  if (change.type == PackageNotifyType::Remove) {
    if (!known) return;
    RemoveDynamicFormSet(change.handle);
    RetireVariables(change.handle);
    std::erase_if(gHiiHandleEntries,
                  [&](const HII_HANDLE_ENTRY& entry) { return entry.handle == change.handle; });
    return;
  }
  FinishDriverCallbackChanges();
  // An update of forms that SendForm was not asked to show does not bring them in.
  if (!known && gSendFormRequest && change.type != PackageNotifyType::New) return;
  SharedIfr package = ExportFormsPackage(change.handle);
  if (!package) {
    // Its forms package went without a notice that we were given; what is left is gone.
    if (known) Apply({change.handle, PackageNotifyType::Remove});
    return;
  }
  if (!known) {
    AddDynamicFormSet(change.handle, std::move(package));
  } else {
    ReplaceFormSet(change, std::move(package));
  }
}

}  // namespace

EFI_STATUS CoalescePackageNotifications() {
  const ScopedRaisedTpl lock(TPL_NOTIFY);
  if (gPackageNotifyQueue.empty()) return EFI_ABORTED;
  std::vector<PACKAGE_NOTIFY_ENTRY> coalesced;
  for (const PACKAGE_NOTIFY_ENTRY& entry : gPackageNotifyQueue) {
    if (std::ranges::count(coalesced, entry.handle, &PACKAGE_NOTIFY_ENTRY::handle) != 0) continue;
    if (const auto result = CoalesceHandle(gPackageNotifyQueue, entry.handle)) {
      coalesced.push_back(*result);
    }
  }
  // Entries of handles that came and went leave no trace.
  gPackageNotifyQueue = std::move(coalesced);
  return EFI_SUCCESS;
}

void ApplyPackageChanges() {
  // A driver's popup turns the main loop too, under a caller that still walks the lists.
  static bool applying = false;
  if (applying || gInConfigCall || gInDriverCallback || gNotifyHandles.empty()) return;
  const ScopedValue guard(applying, true);

  if (!EFI_ERROR(CoalescePackageNotifications())) {
    // What drivers change meanwhile waits for the next turn, so that they cannot keep us here.
    for (size_t left = CountChanges(); left > 0; --left) {
      if (const auto change = UnlinkPackageNotification()) Apply(*change);
    }
    FinishDriverCallbackChanges();
  }
  if (CountChanges() == 0) gPackageNotifyPending = false;
  RefreshSignalledControls();
}

void DropPackageNotifications() {
  const ScopedRaisedTpl lock(TPL_NOTIFY);
  gPackageNotifyQueue.clear();
  gPackageNotifyPending = false;
}

EFI_STATUS AddDynamicFormSet(EFI_HII_HANDLE handle, SharedIfr package) {
  if (gNotifyHandles.empty()) return EFI_NOT_READY;
  if (!package) package = ExportFormsPackage(handle);
  if (!package) return EFI_SUCCESS;

  const size_t oldVariableCount = SetupVariables().size();
  // Every search of the entries goes by handle, so the place of the new one does not matter.
  HII_HANDLE_ENTRY& entry = gHiiHandleEntries.emplace_back(
      HII_HANDLE_ENTRY{.handle = handle, .package = std::move(package)});
  const EFI_STATUS status = ReparseFormSet(entry);
  ResolveRefTargets();
  if (gFormsFrontEnd) gFormsFrontEnd->RefreshGuiAfterFormsParse(handle, oldVariableCount);
  PublishDynamicPageCount();
  return status;
}

EFI_STATUS RemoveDynamicFormSet(EFI_HII_HANDLE handle) {
  const auto entry = std::ranges::find(gHiiHandleEntries, handle, &HII_HANDLE_ENTRY::handle);
  if (entry == gHiiHandleEntries.end()) return EFI_SUCCESS;

  CloseRefreshEvents(handle);
  for (SETUP_PAGE& page : SetupPages()) {
    if (page.handle != handle) continue;
    if (gFormsFrontEnd) gFormsFrontEnd->OnPageRemoved(page);
    for (SETUP_CONTROL* control : page.controls) ReleaseControlRecord(*control);
    page.handle = nullptr;
    page.removed = true;
  }
  NotePagesChanged();
  // The rows that still show the package hold their own references to it.
  entry->package = {};
  entry->parsed = false;
  entry->dynamic = false;
  PublishDynamicPageCount();
  gFormSetRemovedPending = true;
  gRemovedFormSetHandle = handle;
  return EFI_SUCCESS;
}

EFI_STATUS ReparseFormSet(HII_HANDLE_ENTRY& entry) {
  const EFI_STATUS status = ParseFormsPackage(entry);
  entry.dynamic = !EFI_ERROR(status) && !entry.inBlob;
  if (gFormsFrontEnd) gFormsFrontEnd->RefreshPageControls();
  return status;
}

EFI_STATUS FinishDriverCallbackChanges() {
  if (gNotifyHandles.empty()) return EFI_UNSUPPORTED;
  if (std::exchange(gFormSetRemovedPending, false) && gRemovedFormSetHandle) {
    RetireRemovedPages();
    ResolveRefTargets();
    if (gFormsFrontEnd) {
      gFormsFrontEnd->RefreshGuiAfterFormsParse(gRemovedFormSetHandle, SetupVariables().size());
    }
  }
  gRemovedFormSetHandle = nullptr;
  return EFI_SUCCESS;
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
  gFormSetRemovedPending = false;
  gRemovedFormSetHandle = nullptr;
}

}  // namespace qx
