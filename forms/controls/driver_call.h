// Which call into another driver is in progress. BrowserCallback serves a driver only during one.
#pragma once

#include <utility>

#include "forms/model/setup_variable.h"

namespace qx {

// Set while the engine calls ExtractConfig, RouteConfig or Callback.
inline bool gInConfigCall = false;

// Set while a browser action is being sent.
inline bool gInDriverCallback = false;

// The formset and the variable that the innermost call is about.
inline EFI_HII_HANDLE gCallbackHandle = nullptr;
inline VariableIndex gCallbackVariableIndex = 0;

// Gives a variable a value until the end of the scope: `ScopedValue inCall(gInConfigCall, true);`
template <typename T>
class ScopedValue {
 public:
  ScopedValue(T& variable, T value) : variable_(variable), old_(std::exchange(variable, value)) {}
  ScopedValue(const ScopedValue&) = delete;
  ~ScopedValue() { variable_ = old_; }

 private:
  T& variable_;
  T old_;
};

class ScopedCallbackContext {
 public:
  ScopedCallbackContext(EFI_HII_HANDLE handle, VariableIndex variable)
      : handle_(gCallbackHandle, handle), variable_(gCallbackVariableIndex, variable) {}

 private:
  ScopedValue<EFI_HII_HANDLE> handle_;
  ScopedValue<VariableIndex> variable_;
};

}  // namespace qx
