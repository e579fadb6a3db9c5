// The title and the help text of a driver's formset.
#pragma once

#include "runtime/result.h"
#include "uefi/hii.h"

namespace qx {

struct FormSetTitleIds {
  EFI_STRING_ID title;
  EFI_STRING_ID help;
};

// EFI_INVALID_PARAMETER for a handle that the builder does not know.
Result<FormSetTitleIds> GetFormSetTitleIds(EFI_HII_HANDLE handle);

}  // namespace qx
