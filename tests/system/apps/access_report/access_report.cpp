// A loader that says on the debug console what access the power-on passwords gave, and switches
// the machine off.
#include "runtime/debug.h"
#include "runtime/services.h"
#include "runtime/variable.h"

namespace qx {

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  constexpr VariableId kSystemAccess{u"SystemAccess", "E770BB69-BCB4-4D04-9E97-23FF9456FEAC"_guid};
  const auto access = GetEfiVariable<uint8_t>(kSystemAccess);
  DebugPrint(access ? "access report: %d\n" : "access report: none\n", access.ValueOr(0));
  gRT->ResetSystem(EfiResetShutdown, EFI_SUCCESS, 0, nullptr);
  return EFI_SUCCESS;
}

}  // namespace qx
