// The boot-time prompt for the password of a locked drive: three tries at the user password, then,
// where the drive allows it, the master password, up to five tries in all.
#pragma once

#include "core/passwords/drive_list.h"

namespace qx {

void PromptHddPasswordAtBoot(EFI_STRING_ID title, HDD_SECURITY_ENTRY& entry);

}  // namespace qx
