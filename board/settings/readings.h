// The live rows of the monitor page. Each is a question with a single option, whose text is
// replaced whenever setup asks.
#pragma once

#include "uefi/hii.h"

namespace qx {

// False when the question is not one of these rows.
bool RefreshReading(EFI_QUESTION_ID question);

}  // namespace qx
