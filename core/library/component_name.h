// The name that a controller's drivers give it.
#pragma once

#include <optional>
#include <string>

#include "uefi/base.h"

namespace qx {

struct ComponentName {
  std::optional<std::u16string> name;  // In English.
  bool found = false;                  // A name was given, or the child is this controller's.
};

// Asks the drivers that manage `controller`, or those that made `child` from it.
ComponentName GetControllerComponentName(EFI_HANDLE controller, EFI_HANDLE child = nullptr);

}  // namespace qx
