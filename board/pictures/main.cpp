// The driver that serves the board's pictures to the graphical setup.
#include "board/pictures/image_package.h"
#include "runtime/services.h"

namespace qx {

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  return InstallProtocol(ImageResourceProvider());
}

}  // namespace qx
