// The simulated mainboard's driver.
#include "board/mainboard/mainboard.h"
#include "runtime/services.h"

namespace qx {

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  if (const EFI_STATUS status = mainboard::InstallIdentity(); EFI_ERROR(status)) return status;
  return mainboard::InstallSensors();
}

}  // namespace qx
