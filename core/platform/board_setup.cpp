#include "core/platform/board_setup.h"

#include <cstring>

#include "core/post/front_end.h"
#include "core/strings/hii_strings.h"
#include "core/variables/defaults.h"
#include "core/variables/variable_cache.h"
#include "forms/editing/changes.h"
#include "forms/model/setup_data.h"
#include "runtime/event.h"
#include "runtime/pool.h"
#include "runtime/services.h"

namespace qx {
namespace {

constexpr uint8_t kBoxFailed = 0xFF;
constexpr EFI_STRING_ID kNoTitleId = 0;

struct CACHE_ENTRY_VIEW {
  void* buffer;
  uint64_t size;
};

// What board modules were given, and may keep: a view of the cache for each set of variables that
// it has had. A view is never built again in place; a cache with other variables gets a new one.
struct CACHE_VIEW {
  Bytes variableTable;
  std::vector<CACHE_ENTRY_VIEW> entries;
};
std::vector<CACHE_VIEW> gCacheViews;

// A 32-bit count, an offset for each entry from the table's start, then each entry's GUID and its
// terminated UTF-16 name.
Bytes BuildVariableTable() {
  const auto& variables = SetupVariables();
  std::vector<Bytes> entries;
  for (const SETUP_VARIABLE& variable : variables) {
    Bytes entry = CopyOf(BytesOf(variable.guid));
    const ByteView name =
        BytesOfElements(std::u16string_view(variable.name.c_str(), variable.name.size() + 1));
    entry.insert(entry.end(), name.begin(), name.end());
    entries.push_back(std::move(entry));
  }
  Bytes table(sizeof(uint32_t) * (1 + entries.size()));
  CopyBytes(table, BytesOf(static_cast<uint32_t>(entries.size())));
  for (size_t i = 0; i < entries.size(); ++i) {
    const uint32_t offset = static_cast<uint32_t>(table.size());
    CopyBytes(ByteSpan(table).subspan(sizeof(uint32_t) * (1 + i)), BytesOf(offset));
    table.insert(table.end(), entries[i].begin(), entries[i].end());
  }
  return table;
}

EFI_HII_HANDLE StringsOf(const MESSAGE_BOX_RECORD& record) {
  return record.Strings == kOwnStringsHandle ? gOwnHiiHandle : record.Strings;
}

std::u16string TextOf(const MESSAGE_BOX_RECORD& record, EFI_STRING_ID id) {
  if (id == kNoTitleId) return {};
  return HiiGetStringRetry(StringsOf(record), id).ValueOr(u"");
}

EFI_STATUS EFIAPI BoardWriteSetupVariable(uint32_t index, const void* buffer, size_t size) {
  return WriteSetupVariableById(index, {static_cast<const uint8_t*>(buffer), size});
}

void* EFIAPI BoardReadSetupVariable(uint32_t index, size_t* size) {
  const Bytes value = ReadSetupVariableById(index);
  if (size) *size = value.size();
  if (value.empty()) return nullptr;
  void* copy = EngineAllocatePool(value.size());
  if (copy) std::memcpy(copy, value.data(), value.size());
  return copy;
}

uint64_t EFIAPI BoardGetValue() {
  return gFrontEnd.editBoxCommitWord();
}

EFI_STATUS EFIAPI ReturnSuccess() {
  return EFI_SUCCESS;
}

uint64_t EFIAPI BoardShowEditBox(void* a, void* b, void* c, void* d, void* e) {
  return gFrontEnd.showEditBox(a, b, c, d, e);
}

EFI_STATUS EFIAPI LaunchOcProfileFromUsb(BOARD_FILE_CALLBACK callback) {
  return gFrontEnd.launchOcProfileFromUsb(callback);
}

void EFIAPI BoardLoadDefaults() {
  LoadSetupDefaults(gStdDefaults);
}

BOARD_SETUP_PROTOCOL gBoardSetupProtocol{
    BoardGetVariableCache,   BoardWriteSetupVariable, BoardReadSetupVariable, BoardShowMessageBox,
    BoardFindCachedVariable, BoardGetValue,           ReturnSuccess,          BoardShowEditBox,
    LaunchOcProfileFromUsb,  BoardLoadDefaults,
};

}  // namespace

EFI_STATUS EFIAPI BoardGetVariableCache(BOARD_VARIABLE_CACHE_VIEW* view) {
  if (!view) return EFI_INVALID_PARAMETER;
  Bytes table = BuildVariableTable();
  if (gCacheViews.empty() || gCacheViews.back().variableTable != table) {
    gCacheViews.push_back(
        {std::move(table), std::vector<CACHE_ENTRY_VIEW>(SetupVariables().size())});
  }
  // A value's buffer moves when the value grows; every view follows it.
  for (CACHE_VIEW& each : gCacheViews) {
    for (uint32_t index = 0; index < each.entries.size(); ++index) {
      Bytes& value = CacheEntry(gVariableCache, index);
      each.entries[index] = {value.data(), value.size()};
    }
  }
  view->Cache = gCacheViews.back().entries.data();
  view->VariableTable = gCacheViews.back().variableTable.data();
  return EFI_SUCCESS;
}

void ForgetBoardCacheViews() {
  gCacheViews.clear();
}

uint8_t EFIAPI BoardShowMessageBox(const MESSAGE_BOX_RECORD* record, MESSAGE_BOX_TYPE type) {
  static POST_SERVICES_PROTOCOL* postServices;
  if (!postServices) postServices = LocateProtocol<POST_SERVICES_PROTOCOL>();
  if (!postServices || !record) return kBoxFailed;
  const std::u16string title = TextOf(*record, record->Title);
  const std::u16string text = TextOf(*record, record->Text);
  uint8_t result = kBoxFailed;
  if (EFI_ERROR(postServices->MessageBox(record->Title == kNoTitleId ? nullptr : title.c_str(),
                                         text.c_str(), type, &result))) {
    return kBoxFailed;
  }
  return result;
}

EFI_STATUS EFIAPI BoardFindCachedVariable(const char16_t* name, const EFI_GUID* guid, void** buffer,
                                          size_t* size) {
  if (!name || !guid) return EFI_INVALID_PARAMETER;
  const auto index = FindVariable([&](VariableIndex, const SETUP_VARIABLE& variable) {
    return variable.name == name && variable.guid == *guid;
  });
  if (!index) return EFI_NOT_FOUND;
  Bytes& value = CacheEntry(gVariableCache, *index);
  if (buffer) *buffer = value.data();
  if (size) *size = value.size();
  return EFI_SUCCESS;
}

EFI_STATUS InstallBoardSetupProtocol() {
  InstallProtocol(gImageHandle, gBoardSetupProtocol);
  SignalEventByGuid(kBoardSetupAnnouncement);
  return EFI_SUCCESS;
}

}  // namespace qx
