#include "forms/editing/changes.h"

#include <algorithm>

#include "core/boot/legacy/device_order.h"
#include "core/boot/option_changes.h"
#include "core/boot/order_choice.h"
#include "core/hooks/hook_table.h"
#include "core/variables/defaults.h"
#include "forms/controls/callbacks.h"
#include "forms/controls/conditions.h"
#include "forms/controls/driver_call.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/model/setup_data.h"
#include "runtime/event.h"

namespace qx {
namespace {

using namespace variable_index;

constexpr EFI_GUID kBeforeSaveEvent = "F7AE935C-E0CF-42C6-A634-E92D73AEB107"_guid;
constexpr EFI_GUID kAfterSaveEvent = "D84BEFF0-159A-4B60-9AB9-AC5C474BD3B1"_guid;
constexpr EFI_GUID kChangesDiscardedEvent = "AD138458-C1BF-4D2A-A806-6DFDA004024F"_guid;
constexpr EFI_GUID kDefaultsLoadedEvent = "855FBEB3-0535-4A69-9B6C-2A90E5739707"_guid;

constexpr VariableIndex kVariablesWithoutDefaults[] = {
    kLanguage,          kUserDefaults,      kDriveSecurity,   kDeleteBootOption,  kAddBootOption,
    kLegacyGroupChoice, kLegacyDeviceCount, kAddDriverOption, kDeleteDriverOption};

// A variable that cannot be read came into the cache as zeros or as its default.
bool IsChanged(VariableIndex index, const Bytes& value) {
  const Bytes stored = ReadSetupVariableById(index);
  if (!stored.empty()) return value != stored;
  return value != Bytes(value.size()) &&
         (index >= gStdDefaults.size() || value != gStdDefaults[index]);
}

EFI_STATUS SaveVariable(VariableIndex index) {
  if (index == kBootOrder) return SaveBootOrder();
  if (index == kDriverOrder) return SaveDriverOrder();
  if (index == kLegacyDevOrder) return SaveLegacyDevOrder();

  const Bytes value = GetCachedSetupVariable(index);
  if (value.empty()) return EFI_SUCCESS;
  const EFI_STATUS status = WriteSetupVariableById(index, value);
  return EFI_ERROR(status) && IsChanged(index, value) ? status : EFI_SUCCESS;
}

void CopyDefault(const SETUP_CONTROL& control, ByteView defaults) {
  const size_t offset = IfrGetVarOffset(control);
  const size_t width = control.type == CONTROL_TYPE::OrderedList ? control.standardDefault.size()
                                                                 : IfrGetStorageWidth(control.ifr);
  if (width == 0 || offset == kNoVarOffset || !FitsInside(offset, width, defaults.size())) return;

  const VariableIndex index = control.variableIndex;
  if (std::ranges::count(kVariablesWithoutDefaults, index) != 0) return;
  if (index == kBootOrder) return ApplyDefaultBootOrder(defaults);
  if (index == kDriverOrder) return ApplyDefaultDriverOrder(defaults);
  if (index == kLegacyDevOrder) return ApplyDefaultLegacyDevOrder(defaults);
  WriteVariableCacheRange(gVariableCache, index, offset, defaults.subspan(offset, width));
}

void LoadControlDefault(const SETUP_CONTROL& control, const VARIABLE_CACHE& defaults) {
  if (!control.ifr) return;
  if (control.callback &&
      InvokeControlCallback(control, CallbackSelector::DefaultStandard) != EFI_UNSUPPORTED) {
    return;
  }
  if (control.defaultIsExpression || control.variableIndex >= defaults.size()) return;
  CopyDefault(control, defaults[control.variableIndex]);
}

}  // namespace

bool gChangesSaved = false;

EFI_STATUS SaveAllSetupChanges() {
  if (CheckNoSubmitConditions()) return EFI_ABORTED;
  SignalEventByGuid(kBeforeSaveEvent);
  if (const auto resetFlag = FindResetFlagVariable(); resetFlag && gResetRequired) {
    SetVariableCacheRange(*resetFlag, 0, BytesOf(uint16_t{1}));
  }

  FirstFailure result;
  for (VariableIndex index = 0; index < SetupVariables().size(); ++index) {
    result.Note(SaveVariable(index));
  }
  DispatchHook(HOOK_CHANGES_SAVED);
  SignalEventByGuid(kAfterSaveEvent);
  return result.Status();
}

void DiscardSetupChanges() {
  RestoreDeletedOptions();
  FreeVariableCache();
  InitializeVariableCache();
  if (!gStoredLanguage.empty()) WriteSetupVariableById(kLanguage, gStoredLanguage);
  DispatchHook(HOOK_CHANGES_DISCARDED);
  ReselectLegacyOption();
  if (!gChangesSaved) gResetRequired = false;
  SendActionToCallbackControls(CallbackSelector::Retrieve);
  SignalEventByGuid(kChangesDiscardedEvent);
}

void LoadSetupDefaults(const VARIABLE_CACHE& defaults) {
  {
    const ScopedValue inCallback(gInDriverCallback, true);
    for (const SETUP_PAGE& page : SetupPages()) {
      if (!page.handle) continue;
      for (const SETUP_CONTROL* control : page.controls) LoadControlDefault(*control, defaults);
    }
    SignalEventByGuid(kDefaultsLoadedEvent);
  }
  ReselectLegacyOption();
  gResetRequired = true;
  DispatchHook(HOOK_DEFAULTS_APPLIED);
}

}  // namespace qx
