// The board's key-status record: what its own power-on path has done about the keyboard and the
// first password.
#include "build_settings.h"
#include "runtime/services.h"
#include "uefi/board/post_key.h"

namespace qx {
namespace {

POST_KEY_STATUS_PROTOCOL gKeyStatus{.PasswordPromptSkipped = settings::kSkipPowerOnPassword};

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  return InstallProtocol(gKeyStatus);
}

}  // namespace qx
