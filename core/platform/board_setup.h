// BOARD_SETUP_PROTOCOL, installed when setup starts, through which the board's other modules reach
// the variable cache, the message and edit boxes and the defaults.
#pragma once

#include "uefi/board/board_setup.h"

namespace qx {

// The last member of HOOK_SETUP_PLATFORM_INIT. Installs once and announces on every call.
EFI_STATUS InstallBoardSetupProtocol();

uint8_t EFIAPI BoardShowMessageBox(const MESSAGE_BOX_RECORD* record, MESSAGE_BOX_TYPE type);
EFI_STATUS EFIAPI BoardFindCachedVariable(const char16_t* name, const EFI_GUID* guid, void** buffer,
                                          size_t* size);
// The arrays that it gives stay as long as the cache that they describe, so a board module may keep
// them; their entries follow the cache's buffers at each call.
EFI_STATUS EFIAPI BoardGetVariableCache(BOARD_VARIABLE_CACHE_VIEW* view);
// Once the cache itself is gone.
void ForgetBoardCacheViews();

}  // namespace qx
