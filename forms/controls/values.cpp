#include "forms/controls/values.h"

#include "core/variables/variable_cache.h"
#include "forms/config/config_access.h"
#include "forms/controls/callbacks.h"
#include "forms/controls/options.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/model/setup_data.h"
#include "runtime/variable.h"

namespace qx {
namespace {

// A UEFI variable that does not exist counts as zeros.
std::optional<Bytes> ReadStoredRange(VariableIndex index, size_t offset, size_t width) {
  SETUP_VARIABLE* variable = GetSetupVariable(index);
  if (!variable || variable->scratch) return std::nullopt;
  if (!IsNvramBackedVariable(index, *variable)) {
    if (!FitsInside(offset, width, variable->size)) return std::nullopt;
    auto value = ExtractVarStoreValue(*variable, offset, width);
    return value ? std::optional(*std::move(value)) : std::nullopt;
  }
  if (variable->attributes == 0) variable->attributes = kStoredRuntimeVariable;
  const Bytes whole = ReadVariableAllocated({variable->name.c_str(), variable->guid}).ValueOr({});
  if (whole.empty()) return Bytes(width);
  if (!FitsInside(offset, width, whole.size())) return std::nullopt;
  return CopyOf(ByteView(whole).subspan(offset, width));
}

size_t ReloadWidth(const SETUP_CONTROL& control) {
  if (control.type != CONTROL_TYPE::OrderedList) return GetControlValueWidth(control);
  const size_t entries =
      std::min<size_t>(GetControlOptionList(control).options.size(), GetControlValueWidth(control));
  return GetOptionValueWidth(control).value_or(0) * entries;
}

}  // namespace

uint16_t GetControlValueWidth(const SETUP_CONTROL& control) {
  switch (control.type) {
    case CONTROL_TYPE::Text: return sizeof(EFI_STRING_ID);
    case CONTROL_TYPE::Date: return sizeof(EFI_HII_DATE);
    case CONTROL_TYPE::Time: return sizeof(EFI_HII_TIME);
    case CONTROL_TYPE::OneOf:
    case CONTROL_TYPE::Checkbox:
    case CONTROL_TYPE::Numeric:
    case CONTROL_TYPE::Password:
    case CONTROL_TYPE::String: return IfrGetStorageWidth(control.ifr);
    case CONTROL_TYPE::OrderedList: return control.ifr.As<EFI_IFR_ORDERED_LIST>().MaxContainers;
    default: return 0;
  }
}

bool IsPasswordVariableControl(const SETUP_CONTROL& control) {
  return control.variableIndex == variable_index::kPasswordRecord ||
         control.variableIndex == variable_index::kDriveSecurity;
}

EFI_STATUS ReloadControlValue(const SETUP_CONTROL& control) {
  if (IfrGetClockStorage(control.ifr) != EFI_QF_STORAGE_NORMAL) return EFI_SUCCESS;
  const size_t offset = IfrGetVarOffset(control);
  const size_t width = ReloadWidth(control);
  if (width == 0 || control.type == CONTROL_TYPE::Text) return EFI_UNSUPPORTED;
  const auto stored = ReadStoredRange(control.variableIndex, offset, width);
  if (!stored || offset == kNoVarOffset) return EFI_SUCCESS;

  Bytes cached(width);
  GetVariableCacheRange(control.variableIndex, offset, cached);
  if (cached != *stored) {
    WriteVariableCacheRange(gVariableCache, control.variableIndex, offset, *stored);
  } else if (control.callback) {
    InvokeControlCallback(control, CallbackSelector::Retrieve);
  }
  return EFI_SUCCESS;
}

}  // namespace qx
