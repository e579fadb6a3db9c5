// Browser actions: how the driver that owns a control hears of it, and has its say in the value.
#pragma once

#include "forms/model/setup_control.h"
#include "uefi/hii_config_access.h"

namespace qx {

enum class CallbackSelector : size_t {
  Change = EFI_BROWSER_ACTION_CHANGED,  // CHANGING and, unless the driver refuses, CHANGED.
  Retrieve = EFI_BROWSER_ACTION_RETRIEVE,
  FormOpen = EFI_BROWSER_ACTION_FORM_OPEN,
  FormClose = EFI_BROWSER_ACTION_FORM_CLOSE,
  DefaultStandard = EFI_BROWSER_ACTION_DEFAULT_STANDARD,
  DefaultManufacturing = EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING,
};

// The front end sets it when an action request discarded the page's values, so that the value
// which the driver returned is not stored either.
inline bool gCallbackValuesDiscarded = false;

// An edit of a callback control goes: KeepControlOldValue, write the cache, InvokeControlCallback.
// A password is also handed over in the clear with KeepControlNewValue. Null forgets the value, and
// so does the next InvokeControlCallback.
void KeepControlOldValue(const SETUP_CONTROL* control);
void KeepControlNewValue(const SETUP_CONTROL* control, ByteView value = {});

// Sends the control's cached value and stores what the driver makes of it. When the driver refuses
// a change, the cache holds the old value again.
EFI_STATUS InvokeControlCallback(const SETUP_CONTROL& control, CallbackSelector selector);

// InvokeControlCallback for every callback control of every page.
void SendActionToCallbackControls(CallbackSelector selector);

// CHANGING for an ACTION that was pressed, with its prompt as the value.
EFI_STATUS SendActionControlCallback(const SETUP_CONTROL& control);

// CHANGED with a 64-bit value. The driver's answer is not used.
EFI_STATUS SendQuestionChangedCallback(EFI_HII_HANDLE handle, EFI_QUESTION_ID question,
                                       uint64_t value);

// One Callback, and the action request that it returns.
EFI_STATUS CallConfigAccessCallback(EFI_HII_HANDLE handle, EFI_QUESTION_ID question, uint8_t type,
                                    EFI_IFR_TYPE_VALUE& value, EFI_BROWSER_ACTION action);

// Hands an ACTION's configuration string, if it has one, to RouteConfig.
EFI_STATUS RouteActionConfigString(const SETUP_CONTROL& control);

}  // namespace qx
