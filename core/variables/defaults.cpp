#include "core/variables/defaults.h"

#include "core/hooks/hook_table.h"
#include "forms/builder/builder.h"
#include "forms/controls/callbacks.h"
#include "forms/model/setup_data.h"
#include "runtime/nvar_store.h"
#include "uefi/board/setup_forms.h"
#include "uefi/board/setup_variables.h"

namespace qx {

VARIABLE_CACHE gStdDefaults;
VARIABLE_CACHE gMfgDefaults;
Bytes gStoredLanguage;

namespace {

using namespace variable_index;

constexpr size_t kPasswordFieldsSize = offsetof(PASSWORD_RECORD, logoMode);
constexpr size_t kPasswordRecordSize = sizeof(PASSWORD_RECORD);

Bytes ReadOrEmpty(const VariableId& id) {
  return ReadVariableAllocated(id).ValueOr({});
}

void LoadControlDefaults(const SETUP_CONTROL& control) {
  const uint32_t index = control.variableIndex;
  if (index == kLanguage || index == kBootOrder || index == kLegacyDevOrder) return;
  if (control.standardDefault.empty() || !control.ifr) return;
  const uint16_t offset = IfrGetVarOffset(control);
  if (offset == kNoVarOffset) return;
  WriteVariableCacheRange(gMfgDefaults, index, offset, control.manufacturingDefault);
  WriteVariableCacheRange(gStdDefaults, index, offset, control.standardDefault);
}

void LoadStoreDefaults(uint32_t index, ByteView store, Bytes& entry) {
  const SETUP_VARIABLE& variable = *GetSetupVariable(index);
  Bytes value = CopyOf(NvarGetVariable(store, variable.name, variable.guid).value_or(ByteView()));

  const bool holdsPasswords = index == kPasswordRecord && value.size() > kPasswordFieldsSize &&
                              entry.size() > kPasswordFieldsSize;
  if (holdsPasswords) CopyBytes(value, ByteView(entry).first(kPasswordFieldsSize));

  if (entry.size() < value.size()) entry.resize(value.size());
  CopyBytes(entry, value);
}

void LoadStoreImage(const char16_t* name, VARIABLE_CACHE& defaults) {
  const Bytes store = ReadOrEmpty({name, kDefaultsVariableGuid});
  for (uint32_t index = 0; index < SetupVariables().size(); ++index) {
    LoadStoreDefaults(index, store, CacheEntry(defaults, index));
  }
}

void SetDefaultOrder(uint32_t index, Bytes order) {
  if (!GetSetupVariable(index)) return;
  CacheEntry(gMfgDefaults, index).clear();
  CacheEntry(gStdDefaults, index) = std::move(order);
}

EFI_STATUS WriteWholePasswordRecord() {
  if (ReadSetupVariableById(kPasswordRecord).size() >= kPasswordRecordSize) return EFI_SUCCESS;
  Bytes record = GetCachedSetupVariable(kPasswordRecord);
  record.resize(kPasswordRecordSize);
  const EFI_STATUS status = WriteSetupVariableById(kPasswordRecord, record);
  RefreshCacheEntry(gStdDefaults, kPasswordRecord);
  RefreshCacheEntry(gMfgDefaults, kPasswordRecord);
  return status;
}

EFI_STATUS LoadSettingsAsSetupDoes() {
  EFI_STATUS status = BuildSetupData();
  if (EFI_ERROR(status)) return status;
  SendActionToCallbackControls(CallbackSelector::FormOpen);
  LoadDefaultOrders();
  status = InitializeVariableCache(&gStdDefaults);
  if (!EFI_ERROR(status)) SendActionToCallbackControls(CallbackSelector::Retrieve);
  return status;
}

}  // namespace

void LoadVariableDefaults() {
  VARIABLE_CACHE stored;
  for (uint32_t index = 0; index < SetupVariables().size(); ++index) {
    stored.push_back(ReadSetupVariableById(index));
  }
  gMfgDefaults = stored;
  gStdDefaults = std::move(stored);

  for (const SETUP_PAGE& page : SetupPages()) {
    if (!page.handle) continue;
    for (const SETUP_CONTROL* control : page.controls) LoadControlDefaults(*control);
  }

  LoadStoreImage(kStdDefaultsName, gStdDefaults);
  LoadStoreImage(kMfgDefaultsName, gMfgDefaults);
}

void LoadDefaultOrders() {
  LoadVariableDefaults();
  gStoredLanguage = ReadSetupVariableById(kLanguage);
  SetDefaultOrder(kBootOrder, ReadOrEmpty(kDefaultBootOrderVariable));
  SetDefaultOrder(kDriverOrder, ReadOrEmpty(kDefaultDriverOrderVariable));
  SetDefaultOrder(kLegacyDevOrder,
                  ReorderLegacyDevOrderGroups(ReadOrEmpty(kDefaultLegacyDevOrderVariable)));
  DispatchHook(HOOK_DEFAULT_ORDERS_LOADED);
}

EFI_STATUS RebuildPasswordRecord() {
  EFI_STATUS status = LoadSettingsAsSetupDoes();
  if (!EFI_ERROR(status)) status = WriteWholePasswordRecord();
  FreeVariableCache();
  return status;
}

}  // namespace qx
