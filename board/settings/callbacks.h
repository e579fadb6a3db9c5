// What the board does when setup reports on one of its questions that has `callback: true`.
#pragma once

#include "uefi/hii_config_access.h"

namespace qx {

// EFI_UNSUPPORTED for an action that the question has no use for.
EFI_STATUS HandleQuestion(EFI_QUESTION_ID question, EFI_BROWSER_ACTION action,
                          const EFI_IFR_TYPE_VALUE& value);

}  // namespace qx
