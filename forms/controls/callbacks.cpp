#include "forms/controls/callbacks.h"

#include <algorithm>

#include "core/hooks/hook_table.h"
#include "core/strings/hii_strings.h"
#include "core/variables/variable_cache.h"
#include "forms/builder/package_changes.h"
#include "forms/config/config_access.h"
#include "forms/controls/driver_call.h"
#include "forms/controls/values.h"
#include "forms/editing/page_values.h"
#include "forms/front_end.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/model/form_drivers.h"
#include "forms/model/setup_data.h"
#include "runtime/services.h"
#include "runtime/text.h"

namespace qx {
namespace {

// The handle of the controls that the engine makes for its own dialogs.
constexpr uintptr_t kEngineControlHandle = UINTPTR_MAX;

// Empty when none is kept.
Bytes gControlOldValue;
Bytes gControlNewValue;

// These bytes may be a password.
void Forget(Bytes& value) {
  for (volatile uint8_t& byte : value) byte = 0;
  value.clear();
}

// Nothing for an opcode that is never sent.
std::optional<uint8_t> ValueTypeOf(IfrOp op) {
  switch (op.Code()) {
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_NUMERIC_OP: return op.As<EFI_IFR_FLAGGED_QUESTION>().Flags & EFI_IFR_NUMERIC_SIZE;
    case EFI_IFR_CHECKBOX_OP: return EFI_IFR_TYPE_BOOLEAN;
    case EFI_IFR_PASSWORD_OP:
    case EFI_IFR_STRING_OP: return EFI_IFR_TYPE_STRING;
    case EFI_IFR_ACTION_OP: return EFI_IFR_TYPE_OTHER;
    case EFI_IFR_REF_OP: return EFI_IFR_TYPE_REF;
    case EFI_IFR_DATE_OP: return EFI_IFR_TYPE_DATE;
    case EFI_IFR_TIME_OP: return EFI_IFR_TYPE_TIME;
    case EFI_IFR_ORDERED_LIST_OP: return EFI_IFR_TYPE_BUFFER;
    default: return std::nullopt;
  }
}

EFI_STATUS Send(const SETUP_CONTROL& control, uint8_t type, EFI_IFR_TYPE_VALUE& value,
                EFI_BROWSER_ACTION action) {
  const ScopedCallbackContext context(control.handle, control.variableIndex);
  return CallConfigAccessCallback(control.handle, control.questionId, type, value, action);
}

// One control's value on its way to the driver and back into the cache.
class ValueExchange {
 public:
  ValueExchange(const SETUP_CONTROL& control, uint8_t type)
      : control_(control),
        type_(type),
        offset_(IfrGetVarOffset(control)),
        value_(GetQuestionExtent(control.ifr)),
        oldValue_(std::exchange(gControlOldValue, {})),
        entered_(std::exchange(gControlNewValue, {})) {}
  ValueExchange(const ValueExchange&) = delete;

  ~ValueExchange() {
    if (textId_ != kNewStringId) SetStringAllLanguages(control_.handle, textId_);
    for (Bytes* bytes : {&value_, &oldValue_, &entered_}) Forget(*bytes);
  }

  EFI_STATUS Run(EFI_BROWSER_ACTION action) {
    if (const EFI_STATUS status = TakeValue(); EFI_ERROR(status)) return status;
    // While the driver decides, the cache shows it what the value was before.
    if (HasStorage() && !oldValue_.empty()) Store(oldValue_);
    if (const auto access = GetConfigAccess(control_.handle); !access) return access.Status();

    const bool changing = action == EFI_BROWSER_ACTION_CHANGING;
    FillRecord();
    gCallbackValuesDiscarded = false;
    EFI_STATUS status = Send(control_, type_, Record(), action);
    if (changing && status == EFI_UNSUPPORTED) {
      FillRecord();
      status = EFI_SUCCESS;
    }
    if ((!EFI_ERROR(status) || status == EFI_NOT_FOUND) && !gCallbackValuesDiscarded) StoreAnswer();
    if (changing && !EFI_ERROR(status) && !control_.ifr.Is(EFI_IFR_REF_OP)) {
      Send(control_, type_, Record(), EFI_BROWSER_ACTION_CHANGED);
    }
    return status;
  }

 private:
  bool HasStorage() const { return !value_.empty() && offset_ != kNoVarOffset; }
  bool IsPassword() const { return control_.ifr.Is(EFI_IFR_PASSWORD_OP); }
  EFI_IFR_TYPE_VALUE& Record() { return *reinterpret_cast<EFI_IFR_TYPE_VALUE*>(record_.data()); }
  void Store(ByteView value) const {
    SetVariableCacheRange(control_.variableIndex, offset_, value);
  }

  EFI_STATUS TakeValue() {
    if (IsPassword() && !entered_.empty()) {
      CopyBytes(value_, entered_);
      return EFI_SUCCESS;
    }
    return HasStorage() ? GetVariableCacheRange(control_.variableIndex, offset_, value_)
                        : EFI_SUCCESS;
  }

  // An ordered list may be longer than the standard's value record.
  void FillRecord() {
    record_.assign(std::max(sizeof(EFI_IFR_TYPE_VALUE), value_.size()), 0);
    if (type_ == EFI_IFR_TYPE_STRING) {
      std::u16string text = TextFromBytes(value_);
      textId_ = PutStringAllLanguages(control_.handle, textId_, text);
      ZeroAndFreeString(text);
      Record().string = textId_;
    } else if (control_.ifr.Is(EFI_IFR_ACTION_OP)) {
      Record().string = control_.ifr.As<EFI_IFR_ACTION>().QuestionConfig;
    } else {
      CopyBytes(record_, value_);
    }
  }

  void StoreAnswer() {
    if (!HasStorage()) return;
    if (type_ != EFI_IFR_TYPE_STRING) return Store(ByteView(record_).first(value_.size()));

    // Unless one was just entered, the driver was given such a password in its encoded form.
    const bool encoded = IsPassword() && IsPasswordVariableControl(control_);
    if (encoded && entered_.empty()) return;
    if (auto text = HiiGetStringCurrentLanguage(control_.handle, Record().string)) {
      std::ranges::fill(value_, 0);
      CopyBytes(value_, BytesOfElements(*text));
      ZeroAndFreeString(*text);
    }
    if (encoded && RecordFrom<char16_t>(value_) != 0) {
      DispatchHookWithArgs(
          HOOK_ENCODE_PASSWORD,
          std::span(reinterpret_cast<char16_t*>(value_.data()), value_.size() / sizeof(char16_t)));
    }
    Store(value_);
  }

  // A copy, because the driver's action request may run the main loop and so replace the record.
  const SETUP_CONTROL control_;
  const uint8_t type_;
  const uint16_t offset_;
  Bytes value_;
  Bytes oldValue_;
  Bytes entered_;
  Bytes record_;
  EFI_STRING_ID textId_ = kNewStringId;
};

}  // namespace

void KeepControlOldValue(const SETUP_CONTROL* control) {
  Forget(gControlOldValue);
  if (!control || !control->callback) return;
  gControlOldValue.resize(GetQuestionExtent(control->ifr));
  if (EFI_ERROR(GetVariableCacheRange(control->variableIndex, IfrGetVarOffset(*control),
                                      gControlOldValue))) {
    Forget(gControlOldValue);
  }
}

void KeepControlNewValue(const SETUP_CONTROL* control, ByteView value) {
  Forget(gControlNewValue);
  if (!control || !control->callback) return;
  gControlNewValue.resize(IfrGetStorageWidth(control->ifr));
  CopyBytes(gControlNewValue, value);
}

EFI_STATUS InvokeControlCallback(const SETUP_CONTROL& control, CallbackSelector selector) {
  const bool ownControl = reinterpret_cast<uintptr_t>(control.handle) == kEngineControlHandle;
  const auto type = ValueTypeOf(control.ifr);
  if (!ownControl && type && selector != CallbackSelector::FormOpen) {
    return ValueExchange(control, *type)
        .Run(selector == CallbackSelector::Change ? EFI_BROWSER_ACTION_CHANGING
                                                  : static_cast<EFI_BROWSER_ACTION>(selector));
  }
  Forget(gControlOldValue);
  Forget(gControlNewValue);
  if (ownControl || selector != CallbackSelector::FormOpen) return EFI_SUCCESS;
  EFI_IFR_TYPE_VALUE none{};
  return Send(control, EFI_IFR_TYPE_UNDEFINED, none, EFI_BROWSER_ACTION_FORM_OPEN);
}

void SendActionToCallbackControls(CallbackSelector selector) {
  const ScopedValue inCallback(gInDriverCallback, true);
  for (const SETUP_PAGE& page : SetupPages()) {
    if (!page.handle) continue;
    for (const SETUP_CONTROL* control : page.controls) {
      if (!control->callback) continue;
      KeepControlOldValue(nullptr);
      InvokeControlCallback(*control, selector);
    }
  }
}

EFI_STATUS SendActionControlCallback(const SETUP_CONTROL& control) {
  EFI_IFR_TYPE_VALUE value{};
  value.string = IfrGetPromptStringId(control.ifr);
  return Send(control, EFI_IFR_TYPE_OTHER, value, EFI_BROWSER_ACTION_CHANGING);
}

EFI_STATUS SendQuestionChangedCallback(EFI_HII_HANDLE handle, EFI_QUESTION_ID question,
                                       uint64_t value) {
  const auto access = GetConfigAccess(handle);
  if (!access) return access.Status();
  EFI_IFR_TYPE_VALUE record{};
  record.u64 = value;
  EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
  {
    // What the driver answers, and asks for, changes nothing here.
    const ScopedValue inCall(gInConfigCall, true);
    (*access)->Callback(*access, EFI_BROWSER_ACTION_CHANGED, question, EFI_IFR_TYPE_NUM_SIZE_64,
                        &record, &request);
  }
  return FinishDriverCallbackChanges();
}

EFI_STATUS CallConfigAccessCallback(EFI_HII_HANDLE handle, EFI_QUESTION_ID question, uint8_t type,
                                    EFI_IFR_TYPE_VALUE& value, EFI_BROWSER_ACTION action) {
  const auto access = GetConfigAccess(handle);
  if (!access) return access.Status();
  EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
  {
    const ScopedValue inCall(gInConfigCall, true);
    const ScopedValue inCallback(gInDriverCallback, true);
    const EFI_STATUS status =
        (*access)->Callback(*access, action, question, type, &value, &request);
    if (EFI_ERROR(status)) return status;
  }
  FinishDriverCallbackChanges();
  if (request == EFI_BROWSER_ACTION_REQUEST_NONE || !gFormsFrontEnd) return EFI_SUCCESS;
  const ScopedActionRequest handling;
  return gFormsFrontEnd->GuiHandleActionRequest(request);
}

EFI_STATUS RouteActionConfigString(const SETUP_CONTROL& control) {
  if (!control.ifr) return EFI_UNSUPPORTED;
  const EFI_STRING_ID id = control.ifr.As<EFI_IFR_ACTION>().QuestionConfig;
  if (!control.ifr.Is(EFI_IFR_ACTION_OP) || id == 0) return EFI_SUCCESS;
  const auto configuration = HiiGetStringCurrentLanguage(control.handle, id);
  if (!configuration || configuration->empty()) return EFI_SUCCESS;
  return RouteConfigString(*configuration);
}

}  // namespace qx
