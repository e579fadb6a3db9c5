#include "forms/builder/builder.h"

#include <algorithm>

#include "core/variables/variable_cache.h"
#include "forms/builder/blob_pages.h"
#include "forms/builder/package_changes.h"
#include "forms/builder/package_parser.h"
#include "forms/builder/ref_targets.h"
#include "forms/controls/refresh_events.h"
#include "forms/model/setup_data.h"
#include "runtime/byte_reader.h"
#include "runtime/services.h"
#include "runtime/sized_read.h"
#include "runtime/variable.h"
#include "uefi/hii_database.h"

namespace qx {
namespace {

constexpr VariableId kDynamicPageCount{u"DynamicPageCount",
                                       "B63BF800-F267-4F55-9217-E97FB3B69846"_guid};

Buffer ExportPackageList(EFI_HII_HANDLE handle) {
  const auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  size_t size = 0;
  if (!database || !handle ||
      database->ExportPackageLists(database, handle, &size, nullptr) != EFI_BUFFER_TOO_SMALL) {
    return {};
  }
  Buffer list = Buffer::Allocate(size);
  if (!list || EFI_ERROR(database->ExportPackageLists(database, handle, &size, list.data()))) {
    return {};
  }
  return list;
}

ByteView FindFormsPackage(ByteView list) {
  const size_t listLength = RecordFrom<EFI_HII_PACKAGE_LIST_HEADER>(list).PackageLength;
  ByteReader in(list.first(std::min(listLength, list.size())), sizeof(EFI_HII_PACKAGE_LIST_HEADER));
  while (in.Ok()) {
    const auto header = ByteReader(in).Record<EFI_HII_PACKAGE_HEADER>();
    if (header.Length < sizeof header || header.Type == EFI_HII_PACKAGE_END) break;
    const ByteView package = in.Bytes(header.Length);
    if (header.Type == EFI_HII_PACKAGE_FORMS) return package;
  }
  return {};
}

Result<std::vector<EFI_HII_HANDLE>> ListCandidateHandles() {
  if (gSendFormRequest) return gSendFormRequest->handles;
  const auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  const auto handles = ReadSized([database](size_t* size, void* buffer) {
    return database->ListPackageLists(database, EFI_HII_PACKAGE_TYPE_ALL, nullptr, size,
                                      static_cast<EFI_HII_HANDLE*>(buffer));
  });
  if (!handles || handles->empty()) return Failure{EFI_OUT_OF_RESOURCES};
  std::vector<EFI_HII_HANDLE> candidates(handles->size() / sizeof(EFI_HII_HANDLE));
  std::memcpy(candidates.data(), handles->data(), candidates.size() * sizeof(EFI_HII_HANDLE));
  return candidates;
}

EFI_STATUS CollectHiiHandles() {
  const auto candidates = ListCandidateHandles();
  if (!candidates) return candidates.Status();
  for (const EFI_HII_HANDLE handle : *candidates) {
    if (std::ranges::count(gHiiHandleEntries, handle, &HII_HANDLE_ENTRY::handle)) continue;
    if (const SharedIfr package = ExportFormsPackage(handle)) {
      gHiiHandleEntries.push_back({.handle = handle, .package = package});
    }
  }
  return EFI_SUCCESS;
}

}  // namespace

SharedIfr ExportFormsPackage(EFI_HII_HANDLE handle) {
  const Buffer list = ExportPackageList(handle);
  const ByteView found = FindFormsPackage(list);
  if (found.empty()) return {};
  const SharedIfr package(Buffer::Copy(found));
  return package.FormSet().Is(EFI_IFR_FORM_SET_OP) ? package : SharedIfr();
}

void ParseHandleEntry(HII_HANDLE_ENTRY& entry) {
  entry.dynamic = !EFI_ERROR(ParseFormsPackage(entry)) && !entry.inBlob;
}

void PublishDynamicPageCount() {
  const uint64_t count = std::ranges::count(gHiiHandleEntries, true, &HII_HANDLE_ENTRY::dynamic);
  WriteVariable(kDynamicPageCount, kVolatileBootVariable, BytesOf(count));
  RefreshCachedVariable(variable_index::kDynamicPageCount);
}

EFI_STATUS BuildSetupData() {
  FreeBuiltSetupData();
  EFI_STATUS status = WatchFormsPackages();
  if (!EFI_ERROR(status)) status = CollectHiiHandles();
  if (EFI_ERROR(status)) {
    StopWatchingFormsPackages();
    return status;
  }

  SetupPages().clear();
  AddBlobPages();
  for (HII_HANDLE_ENTRY& entry : gHiiHandleEntries) {
    if (!entry.parsed) ParseHandleEntry(entry);
  }
  ResolveRefTargets();
  PublishDynamicPageCount();
  return EFI_SUCCESS;
}

void FreeBuiltSetupData() {
  StopWatchingFormsPackages();
  CloseRefreshEvents();
  gHiiHandleEntries.clear();
  ResetSetupData();
}

}  // namespace qx
