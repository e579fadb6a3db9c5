#include "core/passwords/drive_security_boot.h"

#include "runtime/services.h"
#include "uefi/board/drive_security.h"

namespace qx {

bool gHddSecurityBootDone;

void CallHddSecurityBootHandlers() {
  if (gHddSecurityBootDone) return;
  for (EFI_HANDLE handle : LocateHandles(DRIVE_SECURITY_PROTOCOL::kGuid)) {
    void* interface = nullptr;
    if (EFI_ERROR(gBS->OpenProtocol(handle, &DRIVE_SECURITY_PROTOCOL::kGuid, &interface, nullptr,
                                    handle, EFI_OPEN_PROTOCOL_GET_PROTOCOL))) {
      continue;
    }
    auto* security = static_cast<DRIVE_SECURITY_PROTOCOL*>(interface);
    if (!EFI_ERROR(security->SecureForBoot(security))) gHddSecurityBootDone = true;
  }
}

}  // namespace qx
